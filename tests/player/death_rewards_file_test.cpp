#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/preferences.h"
#include "player/wave_counter.h"
#include "support/killed_child.h"
#include "support/player_rig.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

class Wave34 : public WaveCounter {
 public:
  int currentWave() const override { return 34; }  // a crate is certain from here on
};

constexpr int kMoney = 50;
constexpr int kCrates = 1;
constexpr int kKills = 30;  // 12 money

// Dies and comes back until killed. A kill at any moment must leave the store with the
// rewards of a death either whole or not at all: a crate never without its money.
TEST(DeathRewardsFileTest, AKillBetweenRewardWritesLeavesThemWholeOrAbsent) {
  testing::TempDirectory directory;
  for (int attempt = 0; attempt < 8; ++attempt) {
    testing::RunUntilKilled(
        [&](const testing::ReportFinished& report) {
          PreferenceStore store = PreferenceStore::Open(directory.path());
          // Each child starts from the same balances, whatever the last one was killed in.
          store.WriteTogether([&] {
            store.SetInt("Money", kMoney);
            store.SetInt("Crates", kCrates);
            store.SetInt("Highscore", 0);
          });
          testing::World world;
          world.scene().AddSystem<ScenePreferences>(store);
          testing::PlayerRig rig(world);
          rig.AddWeapon("Rifle", [](PlayerWeapon&) {});
          rig.shoot->equippedWeapons = {0, 1, 0, 0};
          SceneObject& spawner = world.Create("Spawner");
          spawner.SetTag("ZombieSpawnerManager");
          spawner.AddComponent<Wave34>();
          rig.Awaken();
          rig.player->zombiesKilled = kKills;
          for (int done = 1;; ++done) {
            rig.player->TakeDamage(1000);
            rig.player->Respawn();
            report(done);
          }
        },
        1 + attempt, std::chrono::microseconds(attempt * 900));

    log::LogCapture capture;
    PreferenceStore store = PreferenceStore::Open(directory.path());
    EXPECT_TRUE(capture.lines().empty());
    const int money = store.GetInt("Money");
    const int crates = store.GetInt("Crates");
    const bool rewarded = money == kMoney + 12 && crates == kCrates + 1;
    const bool refunded = money == kMoney && crates == kCrates;
    EXPECT_TRUE(rewarded || refunded)
        << "attempt " << attempt << ": money " << money << ", crates " << crates;
    if (rewarded) {
      EXPECT_EQ(store.GetInt("Highscore"), 33) << "attempt " << attempt;
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace rw
