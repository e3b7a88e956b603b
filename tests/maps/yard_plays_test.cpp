// Plays of the shipped Yard through the real controls, checked by what the player sees.

#include <gtest/gtest.h>

#include <string>

#include "maps/yard_play.h"

namespace rw::testing {
namespace {

// The HUD prefixes end in a slash so that an element's name can be appended directly; the video
// panel's path is complete in itself.
const std::string kPlaying = "Player/HUD/Playing/";
const std::string kGameOver = "Player/HUD/GameOver/";
const std::string kVideo = "Ads/VideoOverlay/Panel";

// Where a thumb summons the movement stick, and the fire stick's centre, screen pixels.
constexpr const char* kMoveStick = "[560, 300]";
constexpr const char* kFireStick = "[1590, 300]";

// Walking tops out near 8 m/s against the ground's drag, sprinting near 16.
constexpr double kAboveWalking = 11;

double Speed(const Json& snapshot) {
  return snapshot["player"]["movement"]["speed"];
}

// Axis 0 is x, 1 is height and 2 is z.
float Coordinate(const Json& snapshot, int axis) {
  return snapshot["player"]["position"][axis];
}

// Returns a reference into `snapshot`, so pass a named snapshot that outlives its use; with a
// temporary such as play.See() the reference would dangle.
const Json& CurrentWeapon(const Json& snapshot) {
  return snapshot["player"]["loadout"]["currentWeapon"];
}

// With no input at all, gravity, zombies and the controls must leave the player where it began for
// three seconds.
TEST(YardPlays, StandingStillKeepsThePlayerWholeAtTheSpawnUnderTheFullHud) {
  YardPlay play(R"({"events": []})");
  play.PlayUntil(0.1);
  // The position after a tenth of a second is the reference, rather than a fixed coordinate, so
  // the spawn may be moved without touching this test.
  const Json start = play.See();
  play.PlayUntil(3);
  const Json now = play.See();

  EXPECT_EQ(now["scene"], "Yard");
  EXPECT_EQ(now["player"]["health"], 100);
  EXPECT_FALSE(now["player"]["dead"]);
  EXPECT_LT(Speed(now), 0.05);
  EXPECT_NEAR(Coordinate(now, 0), Coordinate(start, 0), 0.05);
  EXPECT_NEAR(Coordinate(now, 2), Coordinate(start, 2), 0.05);
  EXPECT_EQ(ShownText(now, kPlaying + "Waves/Wave"), "WAVE 1");
  EXPECT_EQ(ShownText(now, kPlaying + "Health/Text"), "100");
  EXPECT_EQ(ShownText(now, kPlaying + "WeaponUI/AmmoText"), "30/90");
  for (const char* control : {"ShootJoystick", "ReloadButton", "AimButton", "SwitchWeaponButton",
                              "SprintButton", "HealButton", "WeaponUI/AmmoBar", "Health/Bar"}) {
    EXPECT_TRUE(Shown(now, kPlaying + control)) << control;
  }
  EXPECT_EQ(ShownText(now, kPlaying + "ShootJoystick/Label"), "FIRE");
  EXPECT_FALSE(Shown(now, kPlaying + "MoveJoystick")) << "the stick shows only while held";
  EXPECT_FALSE(Shown(now, kGameOver + "RestartButton"));
  EXPECT_FALSE(Shown(now, kVideo));
}

// The thumb goes down, slides 60 pixels up and lifts at 2.0 s. The snapshots fall before the
// touch, just before the release and 1.5 s after it.
TEST(YardPlays, WalkingOnTheStickMovesThePlayerForwardAndReleasingItStops) {
  YardPlay play(std::string(R"({"events": [
      {"at": 0.5, "touch": "down", "finger": 0, "position": )") +
                kMoveStick + R"(},
      {"at": 0.6, "touch": "move", "finger": 0, "position": [560, 360]},
      {"at": 2.0, "touch": "up", "finger": 0, "position": [560, 360]}]})");
  play.PlayUntil(0.4);
  const Json start = play.See();
  play.PlayUntil(1.9);
  const Json walking = play.See();
  EXPECT_TRUE(Shown(walking, kPlaying + "MoveJoystick")) << "the stick comes to the thumb";
  EXPECT_GT(Speed(walking), 5);
  // The upper bound matters as much as the lower one: it tells a walk from a sprint.
  EXPECT_LT(Speed(walking), kAboveWalking);
  EXPECT_FALSE(walking["player"]["movement"]["running"]);
  EXPECT_GT(Coordinate(walking, 2) - Coordinate(start, 2), 5) << "forward is +z at the spawn";
  EXPECT_NEAR(Coordinate(walking, 0), Coordinate(start, 0), 0.1);
  play.PlayUntil(3.5);
  // Not exactly zero, as the body may still be losing its last speed.
  EXPECT_LT(Speed(play.See()), 0.5);
}

// Each control that asks for a sprint gets it while walking forward, whatever the others do.
TEST(YardPlays, SprintingByTheStickRimByShiftAndByTheRunButton) {
  const struct {
    const char* name;
    std::string script;
  } plays[] = {
      {"stick pushed to its rim", std::string(R"({"events": [
          {"at": 0.5, "touch": "down", "finger": 0, "position": )") +
                                      kMoveStick + R"(},
          {"at": 0.6, "touch": "move", "finger": 0, "position": [560, 500]}]})"},
      {"Shift held with W", R"({"device": "keyboardAndMouse", "events": [
          {"at": 0.5, "key": "W", "hold": 2.0},
          {"at": 0.5, "key": "LeftShift", "hold": 2.0}]})"},
      {"RUN held beside the stick", std::string(R"({"events": [
          {"at": 0.5, "touch": "down", "finger": 0, "position": )") +
                                        kMoveStick + R"(},
          {"at": 0.6, "touch": "move", "finger": 0, "position": [560, 360]},
          {"at": 0.8, "touch": "down", "finger": 2, "position": [110, 560]}]})"},
  };
  // The first play pushes the stick 200 pixels, against 60 for a walk. The third keeps the walking
  // push and adds a second finger, so there the button alone makes the difference.
  for (const auto& p : plays) {
    YardPlay play(p.script);
    play.PlayUntil(1.6);
    const Json sprinting = play.See();
    EXPECT_TRUE(sprinting["player"]["movement"]["running"]) << p.name;
    // The flag and the speed are both checked, since the flag alone would not show that the player
    // really moves faster.
    EXPECT_GT(Speed(sprinting), kAboveWalking) << p.name;
  }
}

TEST(YardPlays, DraggingOnTheLookFieldTurnsTheViewByTheWholeDrag) {
  // The stored look sensitivity 0.25 turns 100 pixels into 25 degrees.
  YardPlay play(R"({"events": [
      {"at": 0.5, "drag": {"from": [1200, 700], "to": [1300, 700], "seconds": 0.5}, "finger": 1},
      {"at": 1.5, "drag": {"from": [1200, 600], "to": [1200, 640], "seconds": 0.25}, "finger": 1}]})");
  // The first drag ends at 1.0 s and the second starts at 1.5 s, so this moment sees the finished
  // turn and nothing of the tilt.
  play.PlayUntil(1.3);
  EXPECT_NEAR(play.See()["player"]["view"]["yaw"].get<double>(), 25, 0.01);
  play.PlayUntil(2.2);
  const Json view = play.See()["player"]["view"];
  // The second drag is purely vertical and must leave the yaw as it was.
  EXPECT_NEAR(view["yaw"].get<double>(), 25, 0.01);
  // 40 pixels at 0.25 degrees each make 10 degrees, and looking up is negative pitch.
  EXPECT_NEAR(view["pitch"].get<double>(), -10, 0.01) << "dragging up looks up";
}

// The same key is held for a second twice, before and after T. The first hold must move nothing
// and the second must walk.
TEST(YardPlays, KeysWaitForTheKeyboardAndMouseModeOfTheTouchScreen) {
  YardPlay play(R"({"events": [
      {"at": 0.5, "key": "W", "hold": 1.0},
      {"at": 1.7, "key": "T"},
      {"at": 1.8, "key": "W", "hold": 1.0}]})");
  play.PlayUntil(0.4);
  const Json start = play.See();
  // The first hold ends at 1.5 s and T comes at 1.7 s, so this looks at touch mode alone.
  play.PlayUntil(1.6);
  EXPECT_NEAR(Coordinate(play.See(), 2), Coordinate(start, 2), 0.05) << "W in touch mode";
  play.PlayUntil(3.0);
  EXPECT_GT(Coordinate(play.See(), 2) - Coordinate(start, 2), 3) << "W after T";
}

TEST(YardPlays, AKeyboardAndMouseScriptTurnsWithTheMouseAndWalksWithTheKeys) {
  // 100 pixels of mouse motion: the "Mouse X" axis (x 0.1) times the look's 7.5 and the
  // stored sensitivity 0.25 turn the view by 18.75 degrees.
  YardPlay play(R"({"device": "keyboardAndMouse", "events": [
      {"at": 0.5, "mouse": "move", "position": [960, 540]},
      {"at": 1.0, "mouse": "move", "position": [1010, 540]},
      {"at": 1.1, "mouse": "move", "position": [1060, 540]},
      {"at": 1.5, "key": "W", "hold": 1.0}]})");
  play.PlayUntil(1.4);
  const Json turned = play.See();
  // The turn comes from two moves of 50 pixels, each worth 9.375 degrees. The first event only
  // places the mouse, and its position must not add to the turn.
  EXPECT_NEAR(turned["player"]["view"]["yaw"].get<double>(), 18.75, 0.01);
  play.PlayUntil(2.6);
  const Json walked = play.See();
  // The view has turned, so the walk no longer runs along z alone; the distance over the ground is
  // measured instead.
  const double moved = std::hypot(Coordinate(walked, 0) - Coordinate(turned, 0),
                                  Coordinate(walked, 2) - Coordinate(turned, 2));
  EXPECT_GT(moved, 3);
}

// Looks at the pointer three times: before E, 0.9 s after it and 0.3 s after R. The whole pointer
// object is compared, so a field added to it would have to be added here.
TEST(YardPlays, EFreesThePointerUntilRCapturesItAgain) {
  YardPlay play(R"({"device": "keyboardAndMouse", "events": [
      {"at": 0.5, "key": "E"},
      {"at": 1.5, "key": "R"}]})");
  play.PlayUntil(0.4);
  EXPECT_EQ(play.See()["pointer"], Json::parse(R"({"locked": true, "visible": false})"));
  play.PlayUntil(1.4);
  EXPECT_EQ(play.See()["pointer"], Json::parse(R"({"locked": false, "visible": true})"))
      << "still free a second after E";
  play.PlayUntil(1.8);
  EXPECT_EQ(play.See()["pointer"], Json::parse(R"({"locked": true, "visible": false})"));
}

// Fires for half a second, then reloads, and checks that rounds are moved between magazine and
// reserve without any being lost or gained.
TEST(YardPlays, TheFireStickSpendsRoundsAndTheReloadButtonRefillsTheMagazine) {
  YardPlay play(std::string(R"({"events": [
      {"at": 0.5, "tap": )") +
                kFireStick + R"(, "finger": 1, "hold": 0.5},
      {"at": 1.5, "press": "Player/HUD/Playing/ReloadButton"}]})");
  play.PlayUntil(1.3);
  const Json fired = play.See();
  // How many rounds are fired is left open; what follows is worked out from the number remaining.
  const int left = CurrentWeapon(fired)["ammoInMag"];
  EXPECT_LT(left, 30);
  // An empty magazine is ruled out, so the reload seen later starts from a partly used one.
  EXPECT_GT(left, 0);
  EXPECT_EQ(ShownText(fired, kPlaying + "WeaponUI/AmmoText"), std::to_string(left) + "/90");
  // Leaves 4.5 s after the button is pressed for the reload to finish.
  play.PlayUntil(6);
  const Json reloaded = play.See();
  EXPECT_EQ(CurrentWeapon(reloaded)["ammoInMag"], 30);
  // With 25 rounds left, 5 are taken from the reserve: 90 - (30 - 25) = 85, and the HUD reads
  // "30/85".
  EXPECT_EQ(reloaded["player"]["loadout"]["totalAmmo"], 90 - (30 - left));
  EXPECT_EQ(ShownText(reloaded, kPlaying + "WeaponUI/AmmoText"),
            "30/" + std::to_string(90 - (30 - left)));
}

// The x of the element's left edge, or 0 when it is not shown. A crosshair missing from both
// snapshots still fails the test below, because 0 is not less than 0 - 10.
double LeftEdge(const Json& snapshot, const std::string& path) {
  const Json* element = ShownElement(snapshot, path);
  return element ? (*element)["rect"][0].get<double>() : 0;
}

TEST(YardPlays, TheCrosshairOpensWhileFiringAndClosesAfter) {
  YardPlay play(std::string(R"({"events": [
      {"at": 0.5, "tap": )") +
                kFireStick + R"(, "finger": 1, "hold": 0.5}]})");
  const std::string left = kPlaying + "Crosshair/Left";
  const std::string right = kPlaying + "Crosshair/Right";
  play.PlayUntil(0.4);
  const Json rest = play.See();
  // The fire stick is held from 0.5 to 1.0 s, so this is near the end of the burst, when the
  // spread has had time to grow.
  play.PlayUntil(0.95);
  const Json firing = play.See();
  // The left bar must move left and the right bar right, each by more than 10 pixels; a crosshair
  // that merely shifted sideways would fail one of the two.
  EXPECT_LT(LeftEdge(firing, left), LeftEdge(rest, left) - 10);
  EXPECT_GT(LeftEdge(firing, right), LeftEdge(rest, right) + 10);
  play.PlayUntil(4);
  const Json after = play.See();
  // Three seconds after the release, both bars must be back within a pixel of where they rested.
  EXPECT_NEAR(LeftEdge(after, left), LeftEdge(rest, left), 1);
  EXPECT_NEAR(LeftEdge(after, right), LeftEdge(rest, right), 1);
}

// Two presses a second apart must lead to slot 2 and then slot 3, with a snapshot after each.
TEST(YardPlays, EachTapOnSwapTakesTheNextWeapon) {
  YardPlay play(R"({"events": [
      {"at": 0.5, "press": "Player/HUD/Playing/SwitchWeaponButton"},
      {"at": 1.5, "press": "Player/HUD/Playing/SwitchWeaponButton"}]})");
  play.PlayUntil(1.0);
  const Json first = play.See();
  EXPECT_EQ(first["player"]["loadout"]["currentWeaponSlot"], 2);
  EXPECT_EQ(CurrentWeapon(first)["id"], 2);
  // The 12 rounds in the magazine are fixed here, while the reserve is read from the same
  // snapshot, so this checks that the HUD agrees with the loadout.
  EXPECT_EQ(ShownText(first, kPlaying + "WeaponUI/AmmoText"),
            "12/" + std::to_string(first["player"]["loadout"]["totalAmmo"].get<int>()));
  play.PlayUntil(2.0);
  EXPECT_EQ(play.See()["player"]["loadout"]["currentWeaponSlot"], 3);
}

// One button both starts and ends aiming, so the snapshots are taken between the presses and after
// the second.
TEST(YardPlays, TheAimButtonAimsAndATapMoreStopsAiming) {
  YardPlay play(R"({"events": [
      {"at": 0.5, "press": "Player/HUD/Playing/AimButton"},
      {"at": 1.0, "press": "Player/HUD/Playing/AimButton"}]})");
  play.PlayUntil(0.8);
  EXPECT_TRUE(play.See()["player"]["movement"]["aiming"]);
  play.PlayUntil(1.3);
  EXPECT_FALSE(play.See()["player"]["movement"]["aiming"]);
}

TEST(YardPlays, DyingShowsTheGameOverScreenWithTheSecondLifeRestartAndMenu) {
  YardPlay play(R"({"events": []})");
  play.PlayUntil(1);
  // The player starts with 100 health, so this one blow is enough to kill.
  play.Strike(100);
  // Gives the screen 0.8 s to replace the playing HUD.
  play.PlayUntil(1.8);
  const Json over = play.See();
  EXPECT_TRUE(over["player"]["dead"]);
  EXPECT_EQ(ShownText(over, kGameOver + "Statistics1"), "Kills: 0");
  for (const char* button : {"SecondLifeButton", "RestartButton", "MenuButton"}) {
    EXPECT_TRUE(Shown(over, kGameOver + button)) << button;
  }
  EXPECT_FALSE(Shown(over, kPlaying + "ShootJoystick")) << "the playing HUD is gone";
}

TEST(YardPlays, StandingIdleTheZombiesFindThePlayerAndKillIt) {
  YardPlay play(R"({"events": []})");
  double t = 0;
  // Checks once for each second played and gives up at 240. The step comes after the play, so if
  // death is seen after PlayUntil(40), t is already 41.
  for (; t < 240 && !play.See()["player"]["dead"].get<bool>(); t += 1) play.PlayUntil(t);
  ASSERT_TRUE(play.See()["player"]["dead"]) << "still alive after 240 s at the spawn";
  // Leaves the game over screen time to appear; with t at 41 this plays on to 42.
  play.PlayUntil(t + 1);
  const Json over = play.See();
  // The last blow may take more than was left, so the health can be below zero.
  EXPECT_LE(over["player"]["health"], 0);
  EXPECT_EQ(ShownText(over, kPlaying + "Health/Text"), "") << "the playing HUD is gone";
  EXPECT_EQ(ShownText(over, kGameOver + "Statistics1"), "Kills: 0");
  EXPECT_EQ(ShownText(over, kGameOver + "Statistics2"), "Waves: 0");
  for (const char* button : {"SecondLifeButton", "RestartButton", "MenuButton"}) {
    EXPECT_TRUE(Shown(over, kGameOver + button)) << button;
  }
}

// The player dies at 1 s and the button is pressed at 2 s. The snapshots catch the video while it
// runs and the game after it has ended.
TEST(YardPlays, AWatchedSecondLifeVideoRevivesThePlayerUnderThePlayingHud) {
  YardPlay play(R"({"events": [
      {"at": 2.0, "press": "Player/HUD/GameOver/SecondLifeButton"}]})");
  play.PlayUntil(1);
  play.Strike(100);
  play.PlayUntil(3);
  const Json watching = play.See();
  EXPECT_TRUE(Shown(watching, kVideo));
  // Only the beginning is compared, because the seconds left change as the video plays.
  EXPECT_EQ(ShownText(watching, kVideo + "/Countdown").rfind("Video ends in ", 0), 0u);
  // Five seconds after the last look, which has to be enough for the video to run to its end.
  play.PlayUntil(8);
  const Json revived = play.See();
  EXPECT_FALSE(revived["player"]["dead"]);
  // Marks this as a second life; a restart, by contrast, leaves it false.
  EXPECT_TRUE(revived["player"]["respawned"]);
  EXPECT_EQ(revived["player"]["health"], 100);
  EXPECT_FALSE(Shown(revived, kVideo));
  EXPECT_FALSE(Shown(revived, kGameOver + "RestartButton"));
  EXPECT_TRUE(Shown(revived, kPlaying + "ShootJoystick"));
  EXPECT_EQ(ShownText(revived, kPlaying + "Health/Text"), "100");
}

// The same path as the watched video, but the skip at 3 s ends it early. The video must close
// without a revival and the offer must not come back.
TEST(YardPlays, ASkippedSecondLifeVideoLeavesThePlayerDeadWithRestartAndMenuOnly) {
  YardPlay play(R"({"events": [
      {"at": 2.0, "press": "Player/HUD/GameOver/SecondLifeButton"},
      {"at": 3.0, "press": "Ads/VideoOverlay/Panel/SkipButton"}]})");
  play.PlayUntil(1);
  play.Strike(100);
  play.PlayUntil(4);
  const Json skipped = play.See();
  EXPECT_TRUE(skipped["player"]["dead"]);
  EXPECT_FALSE(Shown(skipped, kVideo));
  EXPECT_FALSE(Shown(skipped, kGameOver + "SecondLifeButton"));
  EXPECT_TRUE(Shown(skipped, kGameOver + "RestartButton"));
  EXPECT_TRUE(Shown(skipped, kGameOver + "MenuButton"));
}

// The player is walked away from the spawn before dying, because otherwise being back there would
// prove nothing.
TEST(YardPlays, RestartingFromTheGameOverScreenBuildsTheYardAfresh) {
  YardPlay play(std::string(R"({"events": [
      {"at": 0.3, "touch": "down", "finger": 0, "position": )") +
                kMoveStick + R"(},
      {"at": 0.4, "touch": "move", "finger": 0, "position": [560, 360]},
      {"at": 1.0, "touch": "up", "finger": 0, "position": [560, 360]},
      {"at": 2.0, "press": "Player/HUD/GameOver/RestartButton"}]})");
  play.PlayUntil(0.2);
  const Json start = play.See();
  play.PlayUntil(1.5);
  // The walk is over by 1.0 s, so the blow falls on a player standing away from its start, half a
  // second before the restart is pressed.
  play.Strike(100);
  // Ten seconds from the press cover the loading and the first moments of the new level.
  play.PlayUntil(12);
  const Json again = play.See();
  EXPECT_EQ(again["scene"], "Yard");
  EXPECT_FALSE(again["player"]["dead"]);
  // A second life would also be alive with full health; this and the position tell a restart from
  // it.
  EXPECT_FALSE(again["player"]["respawned"]);
  EXPECT_EQ(again["player"]["health"], 100);
  // The walk ran along z, so z is the coordinate that would show a player left in place.
  EXPECT_NEAR(Coordinate(again, 2), Coordinate(start, 2), 0.05) << "back at the spawn";
  EXPECT_FALSE(Shown(again, kGameOver + "RestartButton"));
  EXPECT_EQ(ShownText(again, kPlaying + "Waves/Wave"), "WAVE 1");
}

TEST(YardPlays, TheMenuButtonOfTheGameOverScreenOpensTheMenu) {
  YardPlay play(R"({"events": [{"at": 2.0, "press": "Player/HUD/GameOver/MenuButton"}]})");
  play.PlayUntil(1);
  play.Strike(100);
  // Waits ten seconds after the press, as the change of scene takes more than a frame.
  play.PlayUntil(12);
  EXPECT_EQ(play.See()["scene"], "MenuScene");
}

}  // namespace
}  // namespace rw::testing
