// The menu's builds and flow on the shipped menu scene: the visit counter, the review
// prompt, the win screen, the tutorial offer, clearing the store and the settings button.

#include <gtest/gtest.h>

#include "fresh_menu.h"
#include "menus/game_manager.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "state/preference_keys.h"

namespace rw {
namespace {

using testing::FreshMenu;

// A build on an empty store writes the starting values before the labels are read. The counter
// goes from nothing to 1 on the first build and to 2 on the rebuild.
TEST(MenuBuilds, AFreshStoreShowsTheFirstRunBalancesAndCountsEachBuild) {
  FreshMenu shipped;
  shipped.Build();
  EXPECT_EQ(shipped.Stored(keys::kMenuOpenAmount), 1);
  EXPECT_EQ(shipped.TextAt("Balances/Money"), "75");
  EXPECT_EQ(shipped.TextAt("Balances/Crates"), "1");
  EXPECT_EQ(shipped.TextAt("MainMenu/Best"), "Best: 0");
  // Vector equality compares order as well as content, so the weapons must be listed as 5, 2, 3.
  EXPECT_EQ(shipped.menu().unlockedWeapons, (std::vector<int>{5, 2, 3}));
  EXPECT_TRUE(shipped.Shown("MainMenu"));
  EXPECT_FALSE(shipped.Shown("ReviewPrompt"));
  shipped.Rebuild();
  EXPECT_EQ(shipped.Stored(keys::kMenuOpenAmount), 2);
}

// The counter decides when the prompt shows: builds 3, 6 and 9 are dismissed with the later
// button, build 12 is accepted, and build 15 proves that the stored review flag silences it.
TEST(MenuBuilds, TheReviewPromptComesOnEveryThirdBuildUntilAccepted) {
  FreshMenu shipped;
  shipped.Build();
  for (int build = 1; build <= 9; ++build) {
    // Build() above was already build 1, so rebuilding starts with the second pass.
    if (build > 1) shipped.Rebuild();
    ASSERT_EQ(shipped.Stored(keys::kMenuOpenAmount), build);
    EXPECT_EQ(shipped.Shown("ReviewPrompt"), build % 3 == 0) << "build " << build;
    // The prompt is dismissed by a real tap, so the check after this block covers both the builds
    // that never showed it and those where it was closed.
    if (shipped.Shown("ReviewPrompt")) {
      EXPECT_TRUE(shipped.Tap("ReviewPrompt/Panel/LaterButton"));
    }
    EXPECT_FALSE(shipped.Shown("ReviewPrompt")) << "not now closes it, build " << build;
  }
  // These are builds 10, 11 and 12; the prompt is due again because later stores no review.
  shipped.Rebuild();
  shipped.Rebuild();
  shipped.Rebuild();
  ASSERT_TRUE(shipped.Shown("ReviewPrompt")) << "build 12";
  ASSERT_TRUE(shipped.Tap("ReviewPrompt/Panel/RateButton"));
  EXPECT_EQ(shipped.Stored(keys::kReviewedGame), 1);
  // The reward is 100 on top of the starting 75, and it must reach both the store and the label on
  // screen.
  EXPECT_EQ(shipped.Stored(keys::kMoney), 175);
  EXPECT_EQ(shipped.TextAt("Balances/Money"), "175");
  EXPECT_EQ(shipped.stage.application.opened(),
            (std::vector<std::string>{"market://details?id=com.rotwalker.game"}));
  // Build 15 is the next multiple of three, so it is the first build where an unreviewed game
  // would prompt again.
  for (int build = 13; build <= 15; ++build) shipped.Rebuild();
  EXPECT_FALSE(shipped.Shown("ReviewPrompt")) << "build 15, reviewed";
}

// The handler is called directly, with no world step in between, so hiding the prompt cannot be
// what stops the second call. One payment makes 75 + 100 = 175, two would make 275.
TEST(MenuBuilds, AcceptingTheReviewTwiceInOneFramePaysOnce) {
  FreshMenu shipped;
  shipped.Build();
  shipped.menu().ReviewGame();
  shipped.menu().ReviewGame();
  EXPECT_EQ(shipped.Stored(keys::kMoney), 175);
  EXPECT_EQ(shipped.stage.application.opened().size(), 1u);
}

TEST(MenuBuilds, AFinishedLevelShowsTheWinScreenOnceAndContinueLeadsToTheMainMenu) {
  FreshMenu shipped;
  shipped.Build();
  // The flag lives on the game manager, which carries it over the rebuild. The build that shows
  // the win screen also clears it, and that is why the last rebuild in this test shows the main
  // menu alone.
  GameManager::Instance->loadLevelWinScreen = true;
  shipped.Rebuild();
  EXPECT_TRUE(shipped.Shown("WinScreen"));
  EXPECT_FALSE(GameManager::Instance->loadLevelWinScreen);
  // The calendar's way out shows the main menu again; the win screen stays in front of it.
  const Vector2 centre =
      shipped.At("WinScreen").GetComponent<RectTransform>()->screenRect().center();
  // Being shown is not enough, as both screens can be active together. The front hit at the centre
  // of the win screen must be that screen or a child of it, otherwise taps would land on something
  // behind.
  const std::vector<RaycastResult> hits = RaycastAll(shipped.world.scene(), centre);
  ASSERT_FALSE(hits.empty());
  EXPECT_TRUE(hits.front().object->transform.IsChildOf(shipped.At("WinScreen").transform) ||
              hits.front().object == &shipped.At("WinScreen"));
  ASSERT_TRUE(shipped.Tap("WinScreen/ContinueButton"));
  EXPECT_TRUE(shipped.Shown("MainMenu"));
  EXPECT_FALSE(shipped.Shown("WinScreen"));
  // A further build checks that the win screen does not return once its flag was consumed.
  shipped.Rebuild();
  EXPECT_TRUE(shipped.Shown("MainMenu"));
  EXPECT_FALSE(shipped.Shown("WinScreen"));
}

/// The scene the loader was last asked for.
std::string Loading() {
  // No operation yields an empty string, so a test can compare with "" to state that nothing is
  // loading. The manager's instance must exist, so call this after a build.
  const auto& operation = GameManager::Instance->currentLoadingOperation;
  return operation ? operation->sceneName() : "";
}

// Both cases take the same path to the Evacuation card and differ in the last tap. Skipping loads
// the remembered level and leaves the tutorial unmarked; accepting loads the tutorial and marks it
// at once, before it has been played.
TEST(TutorialOffer, ChoosingALevelFirstOffersTheTutorialThenEachWayLoads) {
  const struct {
    const char* choice;
    const char* loads;
    int tutorialComplete;
  } cases[] = {{"TutorialOffer/Panel/SkipButton", "Evacuation", 0},
               {"TutorialOffer/Panel/TutorialButton", "Tutorial", 1}};
  for (const auto& c : cases) {
    // Each case needs its own menu and store, because the first choice starts a load and may store
    // the tutorial flag.
    FreshMenu shipped;
    shipped.Build();
    ASSERT_TRUE(shipped.Tap("MainMenu/PlayButton"));
    ASSERT_TRUE(shipped.Tap("SurvivorSelect/MissionsCard"));
    ASSERT_TRUE(shipped.Tap("LevelSelect/EvacuationCard"));
    EXPECT_TRUE(shipped.Shown("TutorialOffer")) << c.choice;
    // The level is remembered while the offer is open, since the skip button has to know what to
    // load.
    EXPECT_EQ(shipped.menu().lastLevel, "Evacuation");
    EXPECT_EQ(Loading(), "") << "nothing loads before a choice";
    ASSERT_TRUE(shipped.Tap(c.choice));
    EXPECT_EQ(Loading(), c.loads) << c.choice;
    EXPECT_EQ(shipped.Stored(keys::kTutorialComplete), c.tutorialComplete) << c.choice;
  }
}

// Picking the tutorial from the level list sets the same flag as accepting the offer. After the
// rebuild the Hospital card therefore goes straight to loading, and it is reached through the
// survival list to cover that way in as well.
TEST(TutorialOffer, OnceTheTutorialWasStartedLevelsLoadDirectly) {
  FreshMenu shipped;
  shipped.Build();
  ASSERT_TRUE(shipped.Tap("MainMenu/PlayButton"));
  ASSERT_TRUE(shipped.Tap("SurvivorSelect/MissionsCard"));
  ASSERT_TRUE(shipped.Tap("LevelSelect/TutorialCard"));
  EXPECT_EQ(Loading(), "Tutorial");
  EXPECT_EQ(shipped.Stored(keys::kTutorialComplete), 1);
  shipped.Rebuild();
  ASSERT_TRUE(shipped.Tap("MainMenu/PlayButton"));
  ASSERT_TRUE(shipped.Tap("SurvivorSelect/SurvivalCard"));
  ASSERT_TRUE(shipped.Tap("SurvivalSelect/HospitalCard"));
  EXPECT_EQ(Loading(), "Hospital");
  EXPECT_EQ(shipped.world.scene().FindWithTag("MainMenu"), nullptr) << "no offer: the menu went";
}

// Stored levels are one below the engine's: 0 becomes engine level 1 and 3 becomes 4. The last
// check guards against writing the shifted number back, which would raise the quality on each
// visit.
TEST(MenuFlow, TheMenuAppliesTheStoredQualityLevelAndStoresNothing) {
  const struct {
    int stored;
    int engineLevel;
    bool bloom;
  } cases[] = {{0, 1, false}, {3, 4, true}};
  for (const auto& c : cases) {
    FreshMenu shipped;
    // Marking the first-run setup as done keeps the build from replacing the quality stored on the
    // next line with the first-run value.
    shipped.stage.preferences.SetInt(keys::kFirstTimeSetup, 1);
    shipped.stage.preferences.SetInt(keys::kGraphicsQuality, c.stored);
    shipped.Build();
    EXPECT_EQ(Renderer::Of(shipped.world.scene()).quality.GetQualityLevel(), c.engineLevel);
    const Camera* camera = Camera::main(shipped.world.scene());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->postProcessProfile->bloom.enabled, c.bloom) << c.stored;
    EXPECT_EQ(shipped.Stored(keys::kGraphicsQuality), c.stored);
  }
}

// Clearing touches the store and not the labels: the balance still reads 75 + 500 = 575
// afterwards. The next build finds no setup key and writes the first-run values again, with the
// visit counter back at 1.
TEST(MenuFlow, ClearingTheStoreLeavesTheMenuAsShownAndTheNextBuildStartsOver) {
  FreshMenu shipped;
  shipped.Build();
  shipped.menu().UpdateMoney(500);
  shipped.menu().ClearCache();
  EXPECT_FALSE(shipped.stage.preferences.HasKey(keys::kFirstTimeSetup));
  EXPECT_EQ(shipped.TextAt("Balances/Money"), "575");
  {
    // The capture is confined to this block, so it judges the armory visit alone. With the store
    // empty the armory has no equipped weapon to show, and that must pass without a log line.
    log::LogCapture log;
    ASSERT_TRUE(shipped.Tap("MainMenu/ArmoryButton"));
    EXPECT_TRUE(log.lines().empty()) << "a cleared class shows no weapon and is no fault";
    ASSERT_TRUE(shipped.Tap("Armory/BackButton"));
  }
  shipped.Rebuild();
  EXPECT_EQ(shipped.Stored(keys::kMoney), 75);
  EXPECT_EQ(shipped.Stored(keys::kUnlockedWeaponsCount), 3);
  EXPECT_EQ(shipped.Stored(keys::kMenuOpenAmount), 1);
}

TEST(MenuFlow, WithoutASettingsScreenTheSettingsButtonSaysSoAndKeepsTheMainMenu) {
  FreshMenu shipped;
  shipped.Build();
  // An empty reference stands for a menu that was set up without the settings screen.
  shipped.menu().graphicsMenu = Ref<SceneObject>();
  log::LogCapture log;
  ASSERT_TRUE(shipped.Tap("MainMenu/SettingsButton"));
  EXPECT_TRUE(shipped.Shown("MainMenu"));
  // Exactly one line must name the empty field, and the main menu must stay up, or the player
  // would be left with no screen at all.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("graphicsMenu"), std::string::npos) << log.lines()[0].text;
}

// The rows share one menu. That works because each row's last Escape ends on the main menu, where
// the next row's first tap begins; a new row has to end there too.
TEST(MenuFlow, EscapeGoesBackOneScreenAtATime) {
  FreshMenu shipped;
  shipped.Build();
  const struct {
    std::vector<const char*> taps;
    std::vector<const char*> backTo;  // shown after each Escape, in order
  } cases[] = {
      {{"MainMenu/PlayButton", "SurvivorSelect/SurvivalCard"}, {"SurvivorSelect", "MainMenu"}},
      {{"MainMenu/PlayButton", "SurvivorSelect/MissionsCard"}, {"SurvivorSelect", "MainMenu"}},
      {{"MainMenu/ArmoryButton", "Armory/ClassPanel/Lists/PrimaryList/Weapon1",
        "Armory/Displays/Display1/EquipButton"},
       {"Armory", "MainMenu"}},
      {{"MainMenu/CratesButton", "CrateOpen/BuyPanel/BuyButton"}, {"CrateOpen", "MainMenu"}},
      {{"MainMenu/FreeGemsButton"}, {"MainMenu"}},
  };
  for (const auto& c : cases) {
    for (const char* tap : c.taps) ASSERT_TRUE(shipped.Tap(tap)) << tap;
    // One Escape is pressed for each listed screen, so the length of the list is also the number
    // of steps back.
    for (const char* screen : c.backTo) {
      shipped.PressEscape();
      EXPECT_TRUE(shipped.Shown(screen)) << c.taps.back() << " -> " << screen;
    }
  }
}

}  // namespace
}  // namespace rw
