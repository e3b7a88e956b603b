// A level starts at the first wave, whatever the level before it reached: the Tutorial's
// hold-out must not make the Evacuation's placed zombies tougher.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/headless_runner.h"
#include "app/options.h"
#include "menus/game_manager.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "support/temp_directory.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

/// Wakes the level's placed zombies as its zombie groups do when the player walks in (a
/// zombie takes the wave's strength as it wakes) and gives their healths.
std::vector<int> WokenZombieHealths(HeadlessRun& run) {
  std::vector<Zombie*> zombies;
  for (SceneObject* root : run.scene().RootObjects()) {
    for (Zombie* zombie : root->GetComponentsInChildren<Zombie>(true)) zombies.push_back(zombie);
  }
  for (Zombie* zombie : zombies) zombie->object().SetActive(true);
  run.StepFrame();
  std::vector<int> healths;
  for (const Zombie* zombie : zombies) healths.push_back(zombie->health);
  std::sort(healths.begin(), healths.end());
  return healths;
}

const std::string& ActiveScene(HeadlessRun& run) {
  return SceneLoader::Of(run.scene())->activeSceneName();
}

Options Headless(const testing::TempDirectory& files, const char* scene) {
  Options options;
  options.headless = true;
  options.scene = scene;
  options.seed = 2;
  options.dataDirectory = files.path();
  return options;
}

TEST(LevelWave, TheTutorialsWavesDoNotCarryIntoTheNextLevelsPlacedZombies) {
  std::ostringstream out, err;
  int exitCode = 0;
  GameManager::wave = 1;  // a fresh run's
  testing::TempDirectory freshFiles;
  auto fresh = HeadlessRun::Start(Headless(freshFiles, "Evacuation"), out, err, exitCode);
  ASSERT_TRUE(fresh) << err.str();
  fresh->StepFrame();
  const std::vector<int> freshHealths = WokenZombieHealths(*fresh);
  ASSERT_FALSE(freshHealths.empty());
  fresh.reset();

  testing::TempDirectory files;
  Options tutorial = Headless(files, "Tutorial");
  tutorial.autoplay = true;
  auto run = HeadlessRun::Start(tutorial, out, err, exitCode);
  ASSERT_TRUE(run) << err.str();
  int highest = GameManager::wave;
  for (int frame = 0; frame < 150 * 60 && ActiveScene(*run) != "MenuScene"; ++frame) {
    run->StepFrame();
    highest = std::max(highest, GameManager::wave);
  }
  ASSERT_EQ(ActiveScene(*run), "MenuScene") << "the bot finishes the Tutorial";
  EXPECT_GE(highest, 2) << "the Tutorial's hold-out ran its waves";
  EXPECT_EQ(GameManager::wave, 1);

  ASSERT_TRUE(LoadThroughLoader(run->scene(), std::string("Evacuation")));
  for (int frame = 0; frame < 600 && ActiveScene(*run) != "Evacuation"; ++frame) {
    run->StepFrame();
  }
  ASSERT_EQ(ActiveScene(*run), "Evacuation");
  run->StepFrame();
  EXPECT_EQ(WokenZombieHealths(*run), freshHealths);
}

}  // namespace
}  // namespace rw
