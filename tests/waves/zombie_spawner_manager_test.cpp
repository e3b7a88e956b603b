// What only the fixed spawner does: the finite run, the boss flare, the spawn point list.
// The rules it shares with the room-adaptive one are in wave_manager_test.cpp.

#include "waves/zombie_spawner_manager.h"

#include "platform/log.h"
#include "wave_fixture.h"

namespace rw {
namespace {

using testing::FixedSpawns;

class ZombieSpawnerManagerTest : public testing::WaveTest {
 protected:
  // The author function runs after the two default spawn points are added, so a test can change or
  // clear that list.
  ZombieSpawnerManager& Manager(const std::function<void(ZombieSpawnerManager&)>& author = {}) {
    return FixedSpawns::Make(*this, author);
  }

  void KillEverySpawnAt(ZombieSpawnerManager& manager) {
    killOnSpawn = [&manager] { manager.ZombieKilled(); };
  }
};

TEST_F(ZombieSpawnerManagerTest, AFiniteRunSwitchesItsObjectsAndRemovesTheManager) {
  SceneObject& exit = world.Create("Exit");
  exit.SetActive(false);
  SceneObject& barrier = world.Create("Barrier");
  ZombieSpawnerManager& manager = Manager([&](ZombieSpawnerManager& m) {
    m.infiniteWaves = false;
    m.setObjectActiveWhenDone = true;
    m.setObjectNonActiveWhenDone = true;
    m.objectToSetActiveWhenDone = &exit;
    m.objectToNonActiveWhenDone = &barrier;
  });
  KillEverySpawnAt(manager);
  // Turns empty when the finished manager removes its own object, which is what ends the loop. The
  // manager reference must not be used after that.
  const Ref<SceneObject> object = &manager.object();
  // Fetched beforehand because it can no longer be reached through the manager once that is gone;
  // the label is an object of its own and stays.
  Text* waveText = manager.waveText.get();
  std::vector<std::string> banners;
  for (int frame = 0; frame < 60 * 60 && object; ++frame) {
    world.Step();
    // Records a text only when it changes, so the list holds each banner once, in order.
    if (banners.empty() || banners.back() != waveText->text) banners.push_back(waveText->text);
  }
  EXPECT_FALSE(object);
  EXPECT_EQ(banners, (std::vector<std::string>{"", "WAVE 1/3", "WAVE 2/3", "WAVE 3/3"}));
  EXPECT_TRUE(exit.activeSelf());
  EXPECT_FALSE(barrier.activeSelf());
  // The shared counter ends one past the last wave, though no fourth banner is shown and no fourth
  // wave spawns.
  EXPECT_EQ(GameManager::wave, 4);
  EXPECT_EQ(spawns.size(), 10u + 14u + 18u);
}

TEST_F(ZombieSpawnerManagerTest, ABossWaveShowsItsObjectOnlyWhenItBringsABoss) {
  for (bool spawnBoss : {true, false}) {
    SceneObject& flare = world.Create("Boss flare");
    flare.SetActive(false);
    ZombieSpawnerManager& manager = Manager([&](ZombieSpawnerManager& m) {
      m.spawnBoss = spawnBoss;
      m.objToEnable = &flare;
      m.wave = 2;
    });
    // The boss, if there is one, is the wave's first zombie and comes at 1.5 s, so 1.7 s is enough
    // to see the flare.
    world.StepSeconds(1.1 + 0.6);
    EXPECT_EQ(flare.activeSelf(), spawnBoss) << "spawnBoss " << spawnBoss;
    // Removed so that the first pass's manager does not keep running beside the second's.
    world.scene().Remove(manager.object());
    world.Step();
  }
}

TEST_F(ZombieSpawnerManagerTest, NoSpawnPointsIsReportedOnceAndSkipped) {
  log::LogCapture capture;
  ZombieSpawnerManager& manager =
      Manager([](ZombieSpawnerManager& m) { m.zombieSpawners.clear(); });
  world.StepSeconds(4);
  EXPECT_TRUE(spawns.empty());
  // A spawn that finds no point must not be counted as alive, or the wave would wait for a kill
  // that never comes.
  EXPECT_EQ(manager.totalZombieCount, 0);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].text.find("ZombieSpawnerManager.zombieSpawners"), std::string::npos);
}

}  // namespace
}  // namespace rw
