// The steps of the shipped Evacuation, walked into and pressed through the player's HUD.

#include <gtest/gtest.h>

#include <functional>

#include "common/object_path.h"
#include "level_events/player_event.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "shipped_level.h"
#include "weapons/player_weapon.h"

namespace rw {
namespace {

using testing::ShippedLevel;

/// The Evacuation with the step at `path` made current, as the chain would make it.
class EvacuationStep {
 public:
  // A freshly loaded level has Step1 current, so it is switched off before the wanted step goes
  // on; otherwise two steps would be live at once. The closing frame lets the new step set itself
  // up and show its objective.
  explicit EvacuationStep(std::string_view path) : level("Evacuation"), path_(path) {
    level.Object("Steps/Step1").SetActive(false);
    level.Object(path).SetActive(true);
    level.Frames();
  }
  // Looked up by path on each call, so it cannot be used once the step has been removed from the
  // scene.
  PlayerEvent& step() { return level.Step(path_); }
  void Enter() { level.EnterStep(path_); }

  ShippedLevel level;

 private:
  std::string path_;
};

// From the weapon step, skipping the garage: the rifle taken, then the ladder picked up.
void CarryTheLadder(EvacuationStep& at) {
  // Relies on the fixture having been built on Steps/Step2, since this enters whichever step it
  // was built on.
  at.Enter();
  at.level.Tap("PickupWeaponButton");
  // Taking the rifle has just made the garage step current; it is switched off by hand so that
  // Step4 is the only live step.
  at.level.Object("Steps/Step3").SetActive(false);
  at.level.Object("Steps/Step4").SetActive(true);
  at.level.EnterStep("Steps/Step4");
  at.level.Tap("LadderButton");
}

// Two visits per step show that the button comes back after leaving, so walking out without
// pressing it loses nothing.
TEST(ObjectiveSteps, EnteringAndLeavingAButtonStepTogglesItsButtonEachTime) {
  struct Case {
    const char* step;
    const char* button;
  };
  const Case cases[] = {{"Steps/Step2", "PickupWeaponButton"},
                        {"Steps/Step3", "GarageButton"},
                        {"Steps/Step4", "LadderButton"},
                        {"Steps/Step6", "HelpButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    EvacuationStep at(c.step);
    EXPECT_EQ(at.level.Objective(), at.step().objectiveDesc) << "shown once it is current";
    for (int visit = 0; visit < 2; ++visit) {
      at.Enter();
      EXPECT_TRUE(at.level.Shown(c.button));
      EXPECT_EQ(at.level.player().lastEvent.get(), &at.step().object());
      at.level.LeaveSteps();
      EXPECT_FALSE(at.level.Shown(c.button));
      EXPECT_TRUE(at.step().object().activeSelf()) << "the step stays current";
    }
  }
}

// Each row sets two kinds that are neighbours in the order of precedence: garage, pickup, help,
// ladder, drop. The last row checks separately that a hold-out beats a pass-through.
TEST(ObjectiveSteps, TheFirstKindFlagSetDecidesAndTheOthersAreIgnored) {
  struct Case {
    const char* what;
    // Pointers to members let a row name the flags to set as plain data.
    std::vector<bool PlayerEvent::*> flags;
    const char* buttonShown;  // null: none of the four
    bool passesOn;
  };
  const Case cases[] = {
      {"garage over pickup",
       {&PlayerEvent::openGarageDoor, &PlayerEvent::weaponPickup},
       "GarageButton",
       false},
      {"pickup over help",
       {&PlayerEvent::weaponPickup, &PlayerEvent::callForHelp},
       "PickupWeaponButton",
       false},
      {"help over ladder",
       {&PlayerEvent::callForHelp, &PlayerEvent::pickupLadder},
       "HelpButton",
       false},
      {"ladder over drop",
       {&PlayerEvent::pickupLadder, &PlayerEvent::dropLadder},
       "LadderButton",
       false},
      {"hold-out over pass-through",
       {&PlayerEvent::activateObject, &PlayerEvent::onCollide},
       nullptr,
       false},
  };
  const char* buttons[] = {"GarageButton", "PickupWeaponButton", "HelpButton", "LadderButton"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EvacuationStep at("Steps/Step1");
    PlayerEvent& step = at.step();
    // Step1 ships as a pass-through, so its own flag is cleared first and only the flags of the
    // row count.
    step.onCollide = false;
    for (bool PlayerEvent::*flag : c.flags) step.*flag = true;
    step.objectToActivate = &at.level.Object("Horde");
    at.Enter();
    for (const char* button : buttons) {
      // The null test has to come first, because building a std::string from a null pointer is
      // undefined.
      EXPECT_EQ(at.level.Shown(button), c.buttonShown && std::string(button) == c.buttonShown)
          << button;
    }
    // No row passes on. In the last one this is the real check, since onCollide on its own would
    // have activated Step2 on entry.
    EXPECT_EQ(at.level.Object("Steps/Step2").activeSelf(), c.passesOn);
    EXPECT_TRUE(step.object().activeSelf());
  }
}

// No button is involved: walking in is enough to switch the step off, its successor on and the
// objective text over.
TEST(ObjectiveSteps, APassThroughHandsOverToTheNextStepOnEntry) {
  ShippedLevel level("Evacuation");
  EXPECT_EQ(level.Objective(), "REACH THE GAS STATION");
  level.EnterStep("Steps/Step1");
  EXPECT_FALSE(level.Object("Steps/Step1").activeSelf());
  EXPECT_TRUE(level.Object("Steps/Step2").activeSelf());
  EXPECT_EQ(level.Objective(), "TAKE THE RIFLE FROM THE POLICE CAR");
}

TEST(ObjectiveSteps, TheScriptedRifleComesWithTheFireAndSwitchButtonsAndAdvancesTheChain) {
  EvacuationStep at("Steps/Step2");
  EXPECT_FALSE(at.level.Shown("ShootJoystick")) << "a level player starts empty-handed";
  EXPECT_FALSE(at.level.Shown("SwitchWeaponButton"));
  at.Enter();
  at.level.Tap("PickupWeaponButton");
  // The rifle must be both stored in slot 1 and held in the hands, which are separate pieces of
  // state.
  EXPECT_EQ(at.level.shoot().EquippedWeapon(1), 5);
  EXPECT_EQ(at.level.shoot().currentWeapon->weaponId, 5);
  EXPECT_TRUE(at.level.Shown("ShootJoystick"));
  EXPECT_TRUE(at.level.Shown("SwitchWeaponButton"));
  EXPECT_FALSE(at.step().object().activeSelf());
  EXPECT_TRUE(at.level.Object("Steps/Step3").activeSelf());
}

TEST(ObjectiveSteps, TheGarageButtonOpensTheDoorOnceEvenUnderTwoFingers) {
  EvacuationStep at("Steps/Step3");
  SceneObject& door = at.level.Object("GarageDoor");
  // Taken before the door moves, so the height check below does not depend on where the level
  // places it.
  const float closedHeight = door.transform.position().y;
  at.Enter();
  const RectTransform* rect = at.level.Hud("GarageButton").GetComponent<RectTransform>();
  // Both fingers go down at the same time on the same spot, so two presses compete for one door.
  // Acting on both could advance the chain twice, which the check on Step5 would show.
  for (int finger : {0, 1}) {
    at.level.stage.input->Tap(finger, rect->screenRect().center(), at.level.now(), 0.05);
  }
  // Time for the opening animation to lift the door by more than 2 m.
  at.level.Seconds(2.5);
  EXPECT_FALSE(door.GetComponent<BoxCollider>()->enabled);
  EXPECT_TRUE(door.GetComponent<Animator>()->GetBool("Open"));
  EXPECT_GT(door.transform.position().y, closedHeight + 2) << "the door has rolled up";
  EXPECT_FALSE(at.level.Shown("GarageButton"));
  EXPECT_FALSE(at.step().object().activeSelf());
  EXPECT_TRUE(at.level.Object("Steps/Step4").activeSelf());
  EXPECT_FALSE(at.level.Object("Steps/Step5").activeSelf()) << "one step on, not two";
}

TEST(ObjectiveSteps, ALadderTakenInTheFrameThePlayerStepsOutIsTakenOnce) {
  EvacuationStep at("Steps/Step4");
  at.Enter();
  const RectTransform* rect = at.level.Hud("LadderButton").GetComponent<RectTransform>();
  // A 0.04 s hold outlasts two frames at 60 a second (0.033 s) and ends within the third (0.05 s).
  // That third frame is the one in which the player is moved out.
  at.level.stage.input->Tap(0, rect->screenRect().center(), at.level.now(), 0.04);
  at.level.Frames(2);
  ASSERT_TRUE(at.level.Shown("LadderButton")) << "the finger is still down";
  // The finger lifts in the frame whose physics step takes the player out of the volume.
  at.level.playerObject().transform.SetPosition({12, 0.05f, -12});
  at.level.Frames(1);
  EXPECT_TRUE(at.level.player().ladder->activeSelf());
  EXPECT_FALSE(at.step().object().activeSelf());
  EXPECT_TRUE(at.level.Object("Steps/Step5").activeSelf());
  EXPECT_FALSE(at.level.Object("Steps/Step6").activeSelf()) << "one step on, not two";
  // Gives the exit from the volume time to settle; the button must end up hidden and the ladder
  // must stay in hand.
  at.level.Seconds(0.5);
  EXPECT_FALSE(at.level.Shown("LadderButton"));
  EXPECT_TRUE(at.level.player().ladder->activeSelf());
}

TEST(ObjectiveSteps, GarageAndLadderActionsWithoutANextStepStillFinishTheirWork) {
  {
    EvacuationStep at("Steps/Step3");
    // Cleared after set-up and before entry, so the action itself meets the empty reference. It
    // must still do its work, hide its button and switch its step off.
    at.step().nextEvent = {};
    at.Enter();
    at.level.Tap("GarageButton");
    EXPECT_FALSE(at.level.Object("GarageDoor").GetComponent<BoxCollider>()->enabled);
    EXPECT_FALSE(at.level.Shown("GarageButton"));
    EXPECT_FALSE(at.step().object().activeSelf());
    EXPECT_FALSE(at.level.Object("Steps/Step4").activeSelf());
  }
  {
    EvacuationStep at("Steps/Step4");
    at.step().nextEvent = {};
    at.Enter();
    at.level.Tap("LadderButton");
    EXPECT_TRUE(at.level.player().ladder->activeSelf());
    EXPECT_FALSE(at.level.Shown("LadderButton"));
    EXPECT_FALSE(at.step().object().activeSelf());
    EXPECT_FALSE(at.level.Object("Steps/Step5").activeSelf());
  }
}

TEST(ObjectiveSteps, AMissingReferenceIsReportedOnceAndTheRestOfTheActionRuns) {
  struct Case {
    const char* step;
    const char* button;  // null: the step acts on entry
    // Breaks one reference in the loaded level, after the step has been made current.
    std::function<void(ShippedLevel&)> slip;
    const char* error;
  };
  const Case cases[] = {
      {"Steps/Step3", "GarageButton",
       [](ShippedLevel& level) { level.Object("GarageDoor").SetTag("Untagged"); },
       "content error: Steps/Step3: PlayerEvent.openGarageDoor: the scene has no object tagged "
       "\"GarageDoor\" to open"},
      {"Steps/Step5", nullptr,
       [](ShippedLevel& level) { level.Step("Steps/Step5").dropLadderGameObject = {}; },
       "content error: Steps/Step5: PlayerEvent.dropLadderGameObject: names no ladder to leave in "
       "the world"},
      {"Steps/Step1", nullptr,
       [](ShippedLevel& level) { level.Step("Steps/Step1").nextEvent = {}; },
       "content error: Steps/Step1: PlayerEvent.nextEvent: names no next step"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Starts before the level loads, so a report made during loading would be counted too.
    log::LogCapture log;
    EvacuationStep at(c.step);
    c.slip(at.level);
    // Read after the reference is broken and before the step acts. The row that clears nextEvent
    // therefore gives an empty path, and the check on the following step is skipped for it.
    const std::string next = at.step().nextEvent ? ObjectPath(*at.step().nextEvent) : "";
    at.Enter();
    if (c.button) at.level.Tap(c.button);
    EXPECT_FALSE(at.step().object().activeSelf()) << "the step is done";
    if (!next.empty()) {
      EXPECT_TRUE(at.level.Object(next).activeSelf());
    }
    int reported = 0;
    // Adds one for each line that matches the whole text, so a missing report gives 0 and a
    // repeated one 2 or more; other log lines are ignored.
    for (const log::Line& line : log.lines()) reported += line.text == c.error;
    EXPECT_EQ(reported, 1) << c.error;
  }
}

TEST(ObjectiveSteps, CarryingTheLadderHidesTheWeaponButtonsAndDroppingItLeavesItClimbable) {
  EvacuationStep at("Steps/Step2");
  CarryTheLadder(at);
  PlayerShoot& shoot = at.level.shoot();
  EXPECT_TRUE(at.level.player().ladder->activeSelf());
  EXPECT_FALSE(at.level.Shown("ShootJoystick"));
  EXPECT_FALSE(at.level.Shown("SwitchWeaponButton"));
  EXPECT_EQ(shoot.currentWeapon->weaponId, 0) << "empty hands carry the ladder";
  // Carrying changes the weapon in hand but not the slot number, which is how the rifle can be
  // found again when the ladder is put down.
  EXPECT_EQ(shoot.currentWeaponSlot, 1);
  EXPECT_TRUE(at.level.Object("Steps/Step5").activeSelf());

  SceneObject& dropped = at.level.Object("Steps/Step5/Ladder");
  // Recorded while the ladder is still a child of the step, to show that detaching it keeps its
  // world position.
  const Vector3 leaning = dropped.transform.position();
  at.level.EnterStep("Steps/Step5");
  EXPECT_FALSE(at.level.player().ladder->activeSelf());
  EXPECT_EQ(shoot.currentWeapon->weaponId, 5) << "back to the weapon of the current slot";
  EXPECT_TRUE(at.level.Shown("ShootJoystick"));
  EXPECT_TRUE(at.level.Shown("SwitchWeaponButton"));
  // Detaching matters because the step switches itself off, and a child of an inactive object
  // would vanish with it.
  EXPECT_EQ(dropped.transform.parent(), nullptr) << "detached from the step";
  EXPECT_TRUE(dropped.activeInHierarchy());
  EXPECT_EQ(dropped.transform.position(), leaning) << "left where it was put";
  EXPECT_FALSE(at.level.Object("Steps/Step5").activeSelf());
  EXPECT_TRUE(at.level.Object("Steps/Step6").activeSelf());
  // A search by tag must find the ladder's Climb child, not the ladder object itself.
  EXPECT_EQ(at.level.scene().FindWithTag("Ladder"), FindNamed(dropped, "Climb"))
      << "its volume is the ladder the body climbs";
}

// The end of a heal is a point where the weapon could be put back in the hands; the carried ladder
// has to prevent that.
TEST(ObjectiveSteps, AHealWhileCarryingTheLadderEndsWithTheHandsStillOnTheLadder) {
  EvacuationStep at("Steps/Step2");
  CarryTheLadder(at);
  PlayerShoot& shoot = at.level.shoot();
  // One item and reduced health give the heal something to use and something to restore.
  shoot.totalHealthItems = 1;
  at.level.player().health = 50;
  at.level.Tap("HealButton");
  ASSERT_TRUE(shoot.healing);
  at.level.Seconds(4);  // the heal takes 3 s
  EXPECT_EQ(shoot.totalHealthItems, 0) << "the heal is over";
  EXPECT_EQ(shoot.currentWeapon->weaponId, 0) << "the ladder still takes both hands";
  EXPECT_FALSE(at.level.Shown("ShootJoystick"));
  EXPECT_FALSE(at.level.Shown("SwitchWeaponButton"));
  EXPECT_EQ(shoot.currentWeaponSlot, 1) << "the rifle comes back when the ladder is put down";
}

TEST(ObjectiveSteps, TheCallForHelpWakesTheHelicopterAndRemovesItsStep) {
  EvacuationStep at("Steps/Step6");
  at.Enter();
  // A Ref reads as null once its object is destroyed, where a plain pointer would dangle. It is
  // taken before the tap because the path no longer leads to the step afterwards.
  Ref<SceneObject> step = &at.step().object();
  at.level.Tap("HelpButton");
  EXPECT_EQ(step.get(), nullptr) << "removed from the scene";
  EXPECT_TRUE(at.level.Object("Helicopter").activeSelf());
  EXPECT_TRUE(at.level.Object("Steps/Step7").activeSelf());
  EXPECT_FALSE(at.level.Shown("HelpButton"));
}

}  // namespace
}  // namespace rw
