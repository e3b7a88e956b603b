/*
 * Runs the autoplay bot in the Yard for three minutes and watches the stored money after each
 * frame. Money may change only in a frame where the same player object turns dead or alive again.
 * At the end, waves and kills are checked against the bot's totals and its log.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay.h"
#include "player/player.h"
#include "state/preference_keys.h"
#include "support/game_stage.h"
#include "support/world.h"
#include "waves/zombie_spawner_manager.h"

namespace rw {
namespace {

using testing::GameStage;
using testing::World;

TEST(YardAutoplay, ThreeMinutesAdvanceWavesCountKillsAndPayOnlyAtGameOver) {
  World world;
  GameStage stage(world.scene());
  std::ostringstream lines;
  Autoplay& bot = world.scene().AddSystem<Autoplay>(world.scene(), *stage.input, 7, lines);
  ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());

  int money = stage.preferences.GetInt(keys::kMoney);
  ObjectId playerId;
  bool wasDead = false;
  int moneyChanges = 0;
  // 3 * 60 * 60 is 10800 frames, three minutes at 60 frames a second.
  for (int frame = 0; frame < 3 * 60 * 60; ++frame) {
    world.Step();
    SceneObject* object = world.scene().FindWithTag("Player");
    const Player* player = object ? object->GetComponent<Player>() : nullptr;
    // Frames without a player are skipped, and the last known id and state are kept.
    if (!player) continue;
    // A restart brings a new player object with another id, so its state is not compared with the
    // previous life's.
    const bool sameLife = object->id() == playerId;
    const int now = stage.preferences.GetInt(keys::kMoney);
    if (now != money) {
      ++moneyChanges;
      // A death pays its rewards; a second life takes them back.
      EXPECT_TRUE(sameLife && player->dead != wasDead)
          << "money went from " << money << " to " << now << " at frame " << frame;
      money = now;
    }
    // Stored after the check, so that the next frame compares with this one.
    playerId = object->id();
    wasDead = player->dead;
  }

  const Autoplay::Totals totals = bot.totals();
  EXPECT_GE(totals.wavesReached, 2) << lines.str();
  EXPECT_GT(totals.kills, 5) << lines.str();
  EXPECT_NE(lines.str().find("wave 2 at"), std::string::npos) << lines.str();
  const auto* waves =
      world.scene().FindWithTag("ZombieSpawnerManager")->GetComponent<ZombieSpawnerManager>();
  EXPECT_GE(waves->wave, 1);
  if (totals.deaths == 0) {
    EXPECT_EQ(moneyChanges, 0);
  }
}

}  // namespace
}  // namespace rw
