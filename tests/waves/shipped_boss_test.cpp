/*
 * Checks the boss banner, sound and health bar in the shipped Yard and Hospital scenes, from a
 * boss's arrival to its death or removal. BossYard sets the wave counter so that the first wave is
 * a boss wave and gives short access to the HUD parts. Tests queue random draws to choose the
 * boss, wait in AwaitBoss, then step another frame before reading the HUD. Later steps damage or
 * remove bosses, or kill the player, and the bar is compared with the health that is left.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "player/player.h"
#include "support/shipped_scene.h"
#include "support/shipped_yard.h"
#include "waves/adaptive_zombie_spawner_manager.h"
#include "waves/boss_display.h"
#include "waves/zombie_spawner_manager.h"
#include "zombies/zombie.h"

namespace rw::testing {
namespace {

constexpr float kFrame = 1.0f / 60;

// The shipped Yard whose first wave is its first boss wave, the third: the waves before it
// are the same play over again and only take time.
class BossYard {
 public:
  // The manager raises its counter as a wave starts, so 2 makes the first wave number 3, which is
  // a boss wave. This must be set before any frame is stepped.
  explicit BossYard(Vector2 screen = Input::kDefaultScreenSize) : yard(screen) {
    manager().wave = 2;
  }

  ZombieSpawnerManager& manager() {
    return *yard.world.scene()
                .FindWithTag("ZombieSpawnerManager")
                ->GetComponent<ZombieSpawnerManager>();
  }
  BossDisplay& display() { return *yard.Hud("Playing/Boss").GetComponent<BossDisplay>(); }
  SceneObject& bar() { return yard.Hud("Playing/Boss/Bar"); }
  const Image& fill() { return *yard.Hud("Playing/Boss/Bar/Fill").GetComponent<Image>(); }
  const std::string& name() { return yard.Hud("Playing/Boss/Bar/Name").GetComponent<Text>()->text; }
  const Text& banner() { return *yard.Hud("Playing/Boss/Banner").GetComponent<Text>(); }
  // The banner counts as hidden when it or a parent is inactive, and also when it is active but
  // its alpha has reached 0.
  bool BannerShown() { return banner().object().activeInHierarchy() && banner().color.a > 0; }

  /// Plays until the wave's boss is out (or 5 s have passed) and returns it.
  Zombie* AwaitBoss() {
    // Checking after every frame returns the boss in the frame it appears. Five seconds is ample:
    // the wave starts after 1 s and the boss is its first zombie, half a second later.
    for (float t = 0; t < 5; t += kFrame) {
      yard.Step();
      for (SceneObject* zombie : yard.world.scene().FindAllWithTag("Zombie")) {
        if (zombie->name == "Brute" || zombie->name == "Butcher")
          return zombie->GetComponent<Zombie>();
      }
    }
    // ADD_FAILURE records the failure but does not return, so callers must check for null before
    // they use the result.
    ADD_FAILURE() << "no boss came in the boss wave";
    return nullptr;
  }

  ShippedYard yard;
};

TEST(ShippedBoss, TheBossOfABossWaveIsAnnouncedByKindWithABannerASoundAndAFullBar) {
  struct Case {
    float draw;  // the boss draw: 3 the first boss template, 4 the second
    const char* kind;
  };
  for (const Case c : {Case{3, "BRUTE"}, Case{4, "BUTCHER"}}) {
    SCOPED_TRACE(c.kind);
    // A new yard for each case starts again at the boss wave with its own random queue, so the
    // first case cannot affect the second.
    BossYard yard;
    EXPECT_FALSE(yard.bar().activeInHierarchy()) << "no boss yet";
    // The wave's first zombie: its ordinary draw, then the boss draw that replaces it.
    yard.yard.world.random().Queue({0.5f, c.draw});
    Zombie* boss = yard.AwaitBoss();
    ASSERT_NE(boss, nullptr);
    // The boss was returned in the frame it appeared; one more frame lets the HUD catch up.
    yard.yard.Step();
    EXPECT_EQ(yard.banner().text, std::string("BOSS: ") + c.kind);
    EXPECT_TRUE(yard.BannerShown());
    EXPECT_TRUE(yard.bar().activeInHierarchy());
    EXPECT_EQ(yard.name(), c.kind);
    EXPECT_FLOAT_EQ(yard.fill().fillAmount, 1);
    const AudioSource& sound = *yard.yard.Hud("Playing/Boss").GetComponent<AudioSource>();
    EXPECT_TRUE(sound.isPlaying());
    ASSERT_NE(sound.clip, nullptr);

    yard.yard.StepSeconds(3.2);
    EXPECT_FALSE(yard.BannerShown()) << "the banner goes after its time";
    EXPECT_TRUE(yard.bar().activeInHierarchy()) << "the bar stays while the boss lives";
  }
}

// The bot plays the wave through the real controls; the bar follows every shot that lands.
TEST(ShippedBoss, TheBarEmptiesAsShotsHitTheBossAndGoesWithItsDeath) {
  BossYard yard;
  std::ostringstream lines;
  // What the bot writes to lines is printed only if the boss survives, to show how the play went.
  yard.yard.world.scene().AddSystem<Autoplay>(yard.yard.world.scene(), yard.yard.input(), 5, lines);
  Zombie* boss = yard.AwaitBoss();
  ASSERT_NE(boss, nullptr);
  // A Ref turns empty when its object is removed, whereas the plain pointer would dangle. The loop
  // relies on this, since any frame may remove the boss.
  const Ref<Zombie> watched(boss);
  yard.yard.Step();
  // Kept as a float so that the division below gives a fraction: half the health left must read
  // 0.5, not 0.
  const float full = static_cast<float>(watched->health);
  int hits = 0;
  int lastHealth = watched->health;
  // The limit is 240 s of play, so a bot that cannot win fails the test instead of hanging it.
  for (float t = 0; t < 240 && watched && !watched->dead; t += kFrame) {
    yard.yard.Step();
    // Checked again after the step, because the shot that kills also hides the bar and the checks
    // below hold only for a living boss.
    if (!watched || watched->dead) break;
    // Counts frames in which health fell, so two shots landing in one frame count as one hit.
    if (watched->health < lastHealth) {
      ++hits;
      lastHealth = watched->health;
    }
    ASSERT_TRUE(yard.bar().activeInHierarchy());
    ASSERT_NEAR(yard.fill().fillAmount, watched->health / full, 1e-4f);
  }
  ASSERT_TRUE(watched && watched->dead) << "the bot did not kill the boss\n" << lines.str();
  EXPECT_GT(hits, 3) << "the bar emptied in steps, shot by shot";
  yard.yard.Step();
  EXPECT_FALSE(yard.bar().activeInHierarchy()) << "gone with the boss";
}

TEST(ShippedBoss, TwoBossesShareTheBarAndOneRemovedWithoutDyingLeavesIt) {
  BossYard yard;
  yard.yard.world.random().Queue({0.5f, 3});
  Zombie* first = yard.AwaitBoss();
  ASSERT_NE(first, nullptr);
  // A second boss while the first lives, as when a boss outlives its wave into the next.
  SceneObject* second = Instantiate(yard.yard.world.scene(), yard.manager().zombiePrefabs[4],
                                    first->transform().position() + Vector3{3, 0, 0}, {});
  ASSERT_NE(second, nullptr);
  // This boss was not spawned by the manager, so the display has to be told of it by hand.
  yard.display().BossArrived(*second);
  yard.yard.Step();
  EXPECT_EQ(yard.name(), "2 BOSSES");
  EXPECT_EQ(yard.banner().text, "BOSS: BUTCHER");
  Zombie& butcher = *second->GetComponent<Zombie>();
  // Both totals are read before any damage. With healths of 300 and 500, a hit of 100 gives (800 -
  // 100) / 800 = 0.875 for the pair; once the first boss is removed the bar shows (500 - 100) /
  // 500 = 0.8.
  const float fullBoth = static_cast<float>(first->health + butcher.health);
  const float fullButcher = static_cast<float>(butcher.health);
  butcher.TakeDamage(100, false);
  yard.yard.Step();
  EXPECT_NEAR(yard.fill().fillAmount, (fullBoth - 100) / fullBoth, 1e-4f);

  // Removal is not a death, so the display must notice by itself that the boss is gone and drop
  // its health from both the sum and the full amount. The pointer first must not be used after
  // this.
  yard.yard.world.scene().Remove(first->object());
  yard.yard.Step(2);
  EXPECT_TRUE(yard.bar().activeInHierarchy()) << "the butcher still lives";
  EXPECT_EQ(yard.name(), "BUTCHER");
  EXPECT_NEAR(yard.fill().fillAmount, (fullButcher - 100) / fullButcher, 1e-4f);

  yard.yard.world.scene().Remove(*second);
  yard.yard.Step(2);
  EXPECT_FALSE(yard.bar().activeInHierarchy())
      << "removed without dying, the last boss takes the bar";
}

TEST(ShippedBoss, TheBarGoesWithTheDeadPlayersHudAndDoesNotComeBackWithTheSecondLife) {
  BossYard yard;
  yard.yard.world.random().Queue({0.5f, 3});
  // Held as a Ref because the second life may remove the zombie before the final check reads it.
  const Ref<Zombie> boss(yard.AwaitBoss());
  ASSERT_TRUE(boss);
  yard.yard.Step();
  ASSERT_TRUE(yard.bar().activeInHierarchy());

  yard.yard.player().GetComponent<Player>()->TakeDamage(500);
  yard.yard.StepSeconds(1);
  EXPECT_FALSE(yard.bar().activeInHierarchy()) << "the game-over screen shows no boss bar";
  // With the playing HUD hidden, the lookup finds no display, so code that announces a boss must
  // expect null.
  EXPECT_EQ(BossDisplay::Of(yard.yard.world.scene()), nullptr);

  // The second life kills every zombie; the HUD comes back without the boss's bar.
  ASSERT_TRUE(yard.yard.Hud("GameOver/SecondLifeButton").activeInHierarchy());
  yard.yard.input().Tap(0, yard.yard.Centre("GameOver/SecondLifeButton"), yard.yard.now(), 0.05);
  const Player& player = *yard.yard.player().GetComponent<Player>();
  // The second life is not granted in the frame of the tap, so up to 600 frames are allowed, 10 s
  // at 60 per second, ending as soon as the player lives.
  for (int frame = 0; frame < 600 && player.dead; ++frame) yard.yard.Step();
  yard.yard.StepSeconds(1);
  ASSERT_FALSE(player.dead) << "the second life was granted";
  EXPECT_TRUE(!boss || boss->dead) << "killed by the second life, or already taken away";
  EXPECT_TRUE(yard.yard.Hud("Playing").activeInHierarchy());
  EXPECT_FALSE(yard.bar().activeInHierarchy());
}

// The room map's manager brings its bosses the same way, into the room the player is in.
TEST(ShippedBoss, TheHospitalAnnouncesItsBossToo) {
  ShippedScene hospital("Hospital");
  SceneObject& waves = *hospital.world.scene().FindWithTag("AdaptiveZombieSpawnerManager");
  // As in BossYard, 2 makes the next wave the third, a boss wave.
  waves.GetComponent<AdaptiveZombieSpawnerManager>()->wave = 2;
  hospital.world.random().Queue({0.5f, 3});
  const Text& banner = *hospital.At("Player/HUD/Playing/Boss/Banner").GetComponent<Text>();
  SceneObject& bar = hospital.At("Player/HUD/Playing/Boss/Bar");
  // Stops at the first frame that shows the bar, while the banner still carries the announcement.
  for (float t = 0; t < 5 && !bar.activeInHierarchy(); t += kFrame) hospital.Step();
  ASSERT_TRUE(bar.activeInHierarchy());
  EXPECT_EQ(banner.text, "BOSS: BRUTE");
  EXPECT_EQ(hospital.At("Player/HUD/Playing/Boss/Bar/Name").GetComponent<Text>()->text, "BRUTE");
}

}  // namespace
}  // namespace rw::testing
