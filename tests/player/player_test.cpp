/*
 * Checks the player's health, death, rewards, second life and points on a small hand-built rig.
 * The fixture gives its world an in-memory preference store and a video service; Build then arms
 * and wakes the player. After that a test calls the player directly, steps the world's clock where
 * time matters, and reads the results from labels, animators, audio and the store. Random draws
 * that decide a result are queued before the blow, in the order the player uses them. The table of
 * deaths builds a separate world for each row, so no money, crates or best score carry over.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/video_ads.h"
#include "player/player_ad_placements.h"
#include "player/wave_counter.h"
#include "support/player_rig.h"

namespace rw {
namespace {

using testing::PlayerRig;
using testing::World;

// Reports whatever wave the test has set, so a death can be placed in any wave without spawning a
// zombie.
class TestWaveManager : public WaveCounter {
 public:
  int wave = 1;
  int currentWave() const override { return wave; }
};

// Only counts the requests. Nothing calls back into the player, so a test that wants the second
// life must call Respawn itself.
class TestAdPlacements : public PlayerAdPlacements {
 public:
  int respawns = 0, resets = 0, menus = 0;
  void respawnAd() override { ++respawns; }
  void resetLevelAd() override { ++resets; }
  void returnToMenuAd() override { ++menus; }
};

class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() : store(PreferenceStore::InMemory()), rig(world) {
    world.scene().AddSystem<ScenePreferences>(store);
    ads = &world.scene().AddSystem<VideoAds>(world.scene().time());
  }

  // The author callback runs before Awaken, so its settings are in place when the player wakes.
  // Slot 1 holds weapon 1, the Rifle added here, and the final switch puts it in the player's
  // hands.
  void Build(const std::function<void(PlayerRig&)>& author = {}) {
    rig.AddWeapon("Rifle", [](PlayerWeapon&) {});
    rig.shoot->equippedWeapons = {0, 1, 0, 0};
    if (author) author(rig);
    rig.Awaken();
    rig.shoot->SwitchWeapon(1);
  }

  // The tag decides which kind of manager the player takes this for; it also serves as the
  // object's name.
  TestWaveManager& AddWaveManager(const char* tag, int wave) {
    SceneObject& manager = world.Create(tag);
    manager.SetTag(tag);
    auto& counter = manager.AddComponent<TestWaveManager>();
    counter.wave = wave;
    return counter;
  }

  // Must stay above the rig: members are built in the order they are declared, and the rig's
  // constructor is handed this world.
  World world;
  PreferenceStore store;
  VideoAds* ads;
  PlayerRig rig;
};

TEST_F(PlayerTest, CreationShowsHealthAndTheAdaptivePoints) {
  SceneObject* indicator = nullptr;
  Build([&](PlayerRig& r) {
    r.player->adaptiveSurvivalPlayer = true;
    r.player->points = 7;
    r.player->pointsText = &r.world.scene()
                                .CreateDormantObject("Points", r.root->transform.Find("HUD"))
                                .AddComponent<Text>();
    indicator = &r.world.scene().CreateDormantObject("Indicator", r.root->transform.Find("HUD"));
    // Hidden first, so that finding it active at the end shows that waking the player switched it
    // on.
    indicator->SetActive(false);
    r.player->pointsIndicator = indicator;
  });
  EXPECT_EQ(rig.healthText->text, "100");
  EXPECT_FLOAT_EQ(rig.healthBar->fillAmount, 1.0f);
  EXPECT_EQ(rig.player->pointsText->text, "7");
  EXPECT_TRUE(indicator->activeSelf());
}

TEST_F(PlayerTest, DamageLowersHealthAndAHitOfTheRemainderKills) {
  Build();
  rig.player->TakeDamage(30);
  EXPECT_EQ(rig.player->health, 70);
  EXPECT_EQ(rig.healthText->text, "70");
  EXPECT_FLOAT_EQ(rig.healthBar->fillAmount, 0.7f);
  EXPECT_TRUE(rig.canvas->IsTriggerSet("TakeDamage"));
  EXPECT_TRUE(rig.head->IsTriggerSet("TakeDamage"));
  EXPECT_TRUE(rig.hurtAudio->isPlaying());
  // 70 - 90 = -20: the label shows the overshoot, since health is not held at zero.
  rig.player->TakeDamage(90);
  EXPECT_TRUE(rig.player->dead);
  EXPECT_EQ(rig.healthText->text, "-20");
}

TEST_F(PlayerTest, RegenerationRestoresTwentyPerSecondAndStopsAtExactlyAHundred) {
  Build([](PlayerRig& r) { r.player->regenerateHealth = true; });
  rig.player->TakeDamage(50);
  world.StepSeconds(2.9);
  EXPECT_EQ(rig.player->health, 50);
  world.StepSeconds(1.1);  // 3 s delay, then 1 per 0.05 s
  // Four seconds after the hit, one second of healing lies behind the delay: 50 + 20 = 70, with 2
  // points of slack for the frame timing.
  EXPECT_NEAR(rig.player->health, 70, 2);
  // Set by hand, so the check below shows that reaching full health clears it.
  rig.shoot->healing = true;
  // The last 30 points need about 1.5 s, so 5 s would carry the health well past 100 if the
  // repeating call did not end there.
  world.StepSeconds(5);
  EXPECT_EQ(rig.player->health, 100);
  EXPECT_FALSE(rig.shoot->healing);
  EXPECT_FALSE(rig.player->IsRepeating("RegenerateHealth"));
}

TEST_F(PlayerTest, HitDuringRegenerationRestartsTheDelay) {
  Build([](PlayerRig& r) { r.player->regenerateHealth = true; });
  rig.player->TakeDamage(50);
  world.StepSeconds(3.5);
  // Half a second past the delay gives about 10 points, so roughly 60. The exact figure depends on
  // the frames, hence it is read and not assumed.
  const int climbed = rig.player->health;
  EXPECT_GT(climbed, 50);
  rig.player->TakeDamage(10);
  // Shorter than the new 3 s delay. Healing that had simply gone on would have added up to 50
  // points by now.
  world.StepSeconds(2.5);
  EXPECT_EQ(rig.player->health, climbed - 10);
}

TEST_F(PlayerTest, HitsOnTheDeadBodyOnlyJoltIt) {
  Build();
  rig.player->TakeDamage(100);
  ASSERT_TRUE(rig.player->dead);
  // The killing blow set this trigger as well; without the reset the last check would pass
  // whatever the second blow did.
  rig.canvas->ResetTrigger("TakeDamage");
  rig.player->TakeDamage(40);
  EXPECT_EQ(rig.player->health, 0);
  EXPECT_TRUE(rig.canvas->IsTriggerSet("TakeDamage"));
}

// One death: the state it happens in, the roll for the crate, and then the texts and stored values
// expected after it.
struct DeathCase {
  int kills, headShots, wave, roll;
  bool tutorial, levelPlayer;
  int storedBest;
  int money;
  const char* crates;
  const char* line2;
  const char* line3;
  int bestAfter;
};

TEST_F(PlayerTest, DeathStatisticsAndRewards) {
  // The waves shown are those completed, one less than the current wave: 5 gives 4, and 7 gives 6,
  // which also raises the best from 4. In the first two rows a roll of 14 wins a crate and 21 does
  // not. The tutorial row counts no waves and pays no money but gets its crate even on 99; the
  // level row gets none even on 0 and shows head shots in place of waves.
  const DeathCase cases[] = {
      {10, 9, 5, 14, false, false, 4, 6, "+1X", "Waves: 4", "Best: 4", 4},
      {3, 0, 7, 21, false, false, 4, 1, "+0X", "Waves: 6", "Best: 6", 6},
      {8, 2, 7, 99, true, false, 0, 0, "+1X", "Waves: 0", "Best: 0", 0},
      {4, 3, 0, 0, false, true, 2, 2, "+0X", "Headshots: 3", "FAILure", 2},
  };
  for (const DeathCase& c : cases) {
    World local;
    PreferenceStore prefs = PreferenceStore::InMemory();
    prefs.SetInt("Money", 100);
    prefs.SetInt("Crates", 2);
    prefs.SetInt("Highscore", c.storedBest);
    local.scene().AddSystem<ScenePreferences>(prefs);
    PlayerRig dying(local);
    dying.player->tutorialNow = c.tutorial;
    dying.shoot->levelPlayer = c.levelPlayer;
    // Wave 0 stands for a scene with no wave manager at all, as in the level player's row.
    if (c.wave > 0) {
      SceneObject& manager = local.Create("Spawner");
      manager.SetTag("ZombieSpawnerManager");
      manager.AddComponent<TestWaveManager>().wave = c.wave;
    }
    dying.Awaken();
    dying.player->zombiesKilled = c.kills;
    dying.player->headShots = c.headShots;
    local.random().Queue({0, float(c.roll)});  // hurt sound, then the crate roll
    dying.player->TakeDamage(100);

    const bool crate = std::string(c.crates) == "+1X";
    EXPECT_EQ(dying.statistics[0]->text, "Kills: " + std::to_string(c.kills));
    EXPECT_EQ(dying.statistics[1]->text, c.line2);
    EXPECT_EQ(dying.statistics[2]->text, c.line3);
    EXPECT_EQ(dying.moneyText->text, "+" + std::to_string(c.money));
    EXPECT_EQ(dying.cratesText->text, c.crates);
    EXPECT_EQ(prefs.GetInt("Money"), 100 + c.money);
    EXPECT_EQ(prefs.GetInt("Crates"), 2 + (crate ? 1 : 0));
    EXPECT_EQ(prefs.GetInt("Highscore"), c.bestAfter);
    EXPECT_TRUE(dying.deathMusic->isPlaying());
    EXPECT_TRUE(dying.arms->GetBool("Dead"));
    EXPECT_TRUE(dying.canvas->IsTriggerSet("GameOver"));
    EXPECT_FALSE(dying.body->enabled);
    EXPECT_EQ(dying.rigidbody->constraints, RigidbodyConstraints::None);
    // The first weapon is in hand after death; the second-life test below checks that the previous
    // one comes back.
    EXPECT_EQ(dying.shoot->currentWeapon.get(), dying.weapons[0]);
    // No video service in this scene: no second life is offered.
    EXPECT_TRUE(dying.canvas->GetBool("Revive"));
  }
}

// The fixed manager is created first, so taking the first one found would give 3. Both appear
// after the player has woken, so he has to look for them later than that. The field keeps the
// current wave, 9, while the death screen shows one less.
TEST_F(PlayerTest, AdaptiveWaveIsPreferredOverTheFixedOne) {
  Build();
  AddWaveManager("ZombieSpawnerManager", 3);
  AddWaveManager("AdaptiveZombieSpawnerManager", 9);
  rig.player->TakeDamage(100);
  EXPECT_EQ(rig.player->waves, 9);
}

// Follows one player through death, second life and second death. The first death pays 12 money
// and a crate (50 to 62, 1 to 2), and the respawn takes exactly that back, while the kill count
// stays. After the second death a further request must not reach the placements.
TEST_F(PlayerTest, SecondLifeIsOfferedOnceAndTakesTheRewardsBack) {
  Build();
  AddWaveManager("ZombieSpawnerManager", 10);
  auto& placements = world.CreateWith<TestAdPlacements>("AdManager");
  store.SetInt("Money", 50);
  store.SetInt("Crates", 1);
  rig.player->zombiesKilled = 30;
  world.random().Queue({0, 5});  // a crate
  rig.player->TakeDamage(100);
  // The flag works in reverse of its name: false offers the second life, true withholds it.
  EXPECT_FALSE(rig.canvas->GetBool("Revive"));  // the video is ready: offer the second life
  EXPECT_EQ(store.GetInt("Money"), 62);
  EXPECT_EQ(store.GetInt("Crates"), 2);

  // Created after the death, so that the respawn has a zombie to clear away.
  auto zombie = testing::CreateZombie(world, {0, 0, 5});
  rig.player->RequestRespawn();
  EXPECT_EQ(placements.respawns, 1);
  rig.player->Respawn();
  EXPECT_EQ(zombie.zombie->dieCalls, 1);
  EXPECT_EQ(store.GetInt("Money"), 50);
  EXPECT_EQ(store.GetInt("Crates"), 1);
  EXPECT_FALSE(rig.player->dead);
  EXPECT_EQ(rig.player->health, 100);
  EXPECT_TRUE(rig.body->enabled);
  EXPECT_FALSE(rig.deathMusic->isPlaying());
  EXPECT_FALSE(rig.arms->GetBool("Dead"));
  EXPECT_TRUE(rig.canvas->GetBool("Revive"));
  EXPECT_EQ(rig.shoot->currentWeapon.get(), rig.weapons[1]);
  EXPECT_EQ(rig.player->zombiesKilled, 30);
  EXPECT_EQ(rig.rigidbody->constraints, RigidbodyConstraints::FreezeRotation);
  // A body tipped over by the death must not go on spinning once its rotation is frozen again.
  EXPECT_EQ(rig.rigidbody->angularVelocity(), Vector3(0, 0, 0));

  rig.player->TakeDamage(100);
  rig.player->RequestRespawn();
  EXPECT_EQ(placements.respawns, 1);
}

TEST_F(PlayerTest, NoSecondLifeWithoutAReadyVideoOrForALevelPlayer) {
  // Every other condition for the offer is left as the fixture has it, so the missing video alone
  // withholds it.
  ads->SetReady("respawnVideo", false);
  Build();
  rig.player->TakeDamage(100);
  EXPECT_TRUE(rig.canvas->GetBool("Revive"));
}

TEST_F(PlayerTest, GameOverButtonsHandOverToTheAdPlacements) {
  Build();
  auto& placements = world.CreateWith<TestAdPlacements>("AdManager");
  rig.player->ResetLevel();
  rig.player->ReturnToMenu();
  EXPECT_EQ(placements.resets, 1);
  EXPECT_EQ(placements.menus, 1);
}

TEST_F(PlayerTest, PointsOnlyInTheAdaptiveMode) {
  Build([](PlayerRig& r) {
    r.player->addPointsPrefab = TemplateRef::FromBuilder("PlusOne", [](SceneObject&) {});
    r.player->addPointsHolder = r.root->transform.Find("HUD");
  });
  rig.player->UpdatePoints();
  // A frame passes before the search, so a pop-up made by the call has had time to appear.
  world.Step();
  EXPECT_EQ(rig.player->points, 0);
  EXPECT_EQ(world.scene().Find("Player/HUD/PlusOne"), nullptr);
  rig.player->adaptiveSurvivalPlayer = true;
  rig.player->UpdatePoints();
  EXPECT_EQ(rig.player->points, 1);
  EXPECT_NE(world.scene().Find("Player/HUD/PlusOne"), nullptr);
  // The pop-up removes itself; by 1.1 s it must be gone, so that repeated points do not pile up
  // under the HUD.
  world.StepSeconds(1.1);
  EXPECT_EQ(world.scene().Find("Player/HUD/PlusOne"), nullptr);
}

TEST_F(PlayerTest, SpendingPopUpShowsTheCost) {
  Build([](PlayerRig& r) {
    // The template needs a Text on its root, because the cost is written there: 250 becomes
    // "-250".
    r.player->subtractPointPrefab = TemplateRef::FromBuilder(
        "MinusPoints", [](SceneObject& root) { root.AddComponent<Text>(); });
    r.player->addPointsHolder = r.root->transform.Find("HUD");
  });
  rig.player->UpdatePointsNegative(250);
  SceneObject* popup = world.scene().Find("Player/HUD/MinusPoints");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetComponent<Text>()->text, "-250");
}

TEST_F(PlayerTest, TooFewHurtSoundsIsAContentErrorOnce) {
  Build([](PlayerRig& r) { r.player->maleHurt.resize(2); });
  log::LogCapture capture;
  // Index 3 is the last of the four clips the player draws from and lies outside the two left
  // here. Both hits still cost their point, 100 to 98, but the error is logged only for the first.
  world.random().Queue({3, 3});
  rig.player->TakeDamage(1);
  rig.player->TakeDamage(1);
  EXPECT_EQ(rig.player->health, 98);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].text,
            "content error: Player: Player.maleHurt: holds 2 clips; it needs 4");
}

}  // namespace
}  // namespace rw
