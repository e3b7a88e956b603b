/*
 * Checks the animator's state machine, from controllers in JSON or built in code down to the
 * transforms, colours, flags and root motion it drives. A typical test attaches a controller, sets
 * parameters, steps a World by fixed frames and reads the state name or the posed object. The
 * frame counts follow from the step length and the clip and fade times in the JSON, so changing
 * one of these means recounting. One frame starts a fade and the frames after it move it on. The
 * last group covers content: parse errors, the folder library, derived controllers and registry
 * fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/animation.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/ui/image.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::World;

// Parses with "test" as the source name. A mistake in a test's JSON throws here, rather than
// leaving the animator idle.
AnimatorControllerPtr Controller(std::string_view json) {
  return std::make_shared<const AnimatorController>(ParseAnimatorController(json, "test"));
}

// A door that slides up 2 m while "Open" is set, a shot that plays once per "Shoot", and an
// "Alert" int that any state answers.
constexpr const char* kDoor = R"({
  "parameters": [
    {"name": "Open", "type": "bool"},
    {"name": "Shoot", "type": "trigger"},
    {"name": "Alert", "type": "int"},
    {"name": "Forward", "type": "float", "default": 0.5}
  ],
  "states": [
    {"name": "Closed",
     "clip": {"length": 1, "tracks": [
       {"path": "Door", "property": "position", "keys": [[0, [0, 0, 0]]]}]},
     "transitions": [
       {"to": "Opened", "conditions": [{"parameter": "Open", "mode": "if"}], "duration": 0.5},
       {"to": "Shot", "conditions": [{"parameter": "Shoot", "mode": "if"}], "duration": 0}]},
    {"name": "Opened",
     "clip": {"length": 1, "tracks": [
       {"path": "Door", "property": "position", "keys": [[0, [0, 2, 0]]]}]},
     "transitions": [
       {"to": "Closed", "conditions": [{"parameter": "Open", "mode": "ifNot"}], "duration": 0.5}]},
    {"name": "Shot", "clip": {"length": 0.2, "loop": false},
     "transitions": [{"to": "Closed", "exitTime": 1, "duration": 0}]},
    {"name": "Alarm", "clip": {"length": 1}}
  ],
  "anyState": [
    {"to": "Alarm", "conditions": [{"parameter": "Alert", "mode": "equals", "threshold": 2}],
     "duration": 0}
  ]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    animator.controller = Controller(kDoor);
    door = &world.Create("Door", &animator.object()).transform;
  }

  // Members initialise in the order written: the world must exist before the system and the
  // animator are added to it.
  World world{0.05f};
  Animation& animation = world.scene().AddSystem<Animation>();
  Animator& animator = world.CreateWith<Animator>("Gate");
  Transform* door = nullptr;
};

TEST_F(AnimatorTest, AnExtremePlaybackRateHoldsTheClipInsteadOfSamplingPastItsKeys) {
  // At rates near the float limit a frame's clock step is infinite: its clip time would be
  // NaN, and the key search would run off the end of the keys.
  SceneObject& ramp = world.Create("Ramp");
  Animator& racing = ramp.AddComponent<Animator>();
  // The empty track path aims at the animator's own object, so the result shows in the ramp's
  // transform.
  racing.controller = Controller(R"({"states": [{"name": "Rise", "clip": {"length": 2,
    "tracks": [{"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 5, 0]],
                                                             [2, [0, 10, 0]]]}]}}]})");
  // 3e38 still fits in a float, but times a 2 s step it is 6e38, past the limit of about 3.4e38,
  // and becomes infinity.
  racing.speed = 3e38f;
  // Advance is called directly to choose each step length. The last step is finite, 3e38 * 0.05 =
  // 1.5e37, and shows that the clock is still usable after two overflowing ones.
  for (float step : {2.0f, 2.0f, 0.05f}) {
    racing.Advance(step);
    EXPECT_TRUE(std::isfinite(ramp.transform.localPosition.y)) << ramp.transform.localPosition.y;
    EXPECT_GE(ramp.transform.localPosition.y, 0.0f);
    EXPECT_LE(ramp.transform.localPosition.y, 10.0f);
  }
}

TEST_F(AnimatorTest, ABoolCrossFadesToItsStateAndBack) {
  world.Step();
  EXPECT_EQ(animator.currentStateName(), "Closed");
  animator.SetBool("Open", true);
  world.Step();  // the transition starts
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_EQ(animator.nextStateName(), "Opened");
  world.Step(5);  // half of its 0.5 s
  // Halfway between the 0 of "Closed" and the 2 of "Opened".
  EXPECT_NEAR(door->localPosition.y, 1.0f, 1e-4f);
  // Five more frames complete the fade; the sixth absorbs rounding in the summed steps.
  world.Step(6);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_TRUE(animator.IsInState("Opened"));
  EXPECT_FLOAT_EQ(door->localPosition.y, 2.0f);

  animator.SetBool("Open", false);
  // One frame starts the fade back, ten carry it and one is spare.
  world.Step(12);
  EXPECT_TRUE(animator.IsInState("Closed"));
  EXPECT_FLOAT_EQ(door->localPosition.y, 0.0f);
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatUsesIt) {
  world.Step();
  animator.SetTrigger("Shoot");
  // This transition has duration 0, so a single frame is enough to arrive.
  world.Step();
  EXPECT_TRUE(animator.IsInState("Shot"));
  world.Step(5);  // the 0.2 s shot ends and hands back
  EXPECT_TRUE(animator.IsInState("Closed"));
  world.Step(10);
  EXPECT_TRUE(animator.IsInState("Closed")) << "the trigger fired a second time";
}

TEST_F(AnimatorTest, ATriggerSetWhileNoTransitionCanUseItWaitsForOne) {
  animator.SetBool("Open", true);
  // The bool is set before the first frame, so these 13 frames cover the start of the machine as
  // well as the whole fade.
  world.Step(13);
  ASSERT_TRUE(animator.IsInState("Opened"));
  animator.SetTrigger("Shoot");  // "Opened" has no use for it
  world.Step(3);
  animator.SetBool("Open", false);
  world.Step(12);  // back in "Closed", which takes the waiting trigger at once
  EXPECT_TRUE(animator.IsInState("Shot"));
  world.Step(5);
  ASSERT_TRUE(animator.IsInState("Closed"));
  // No frame runs between the two calls, so "Closed" never sees the trigger set.
  animator.SetTrigger("Shoot");
  animator.ResetTrigger("Shoot");
  world.Step(10);
  EXPECT_TRUE(animator.IsInState("Closed"));
}

// "Alert" stays at 2 after the jump, so the any-state condition remains true in the following
// frames. A transition to the state already playing must be skipped: entering "Alarm" again each
// frame would keep its time near 0, while the check expects 3 * 0.05 s = 0.15 of the 1 s clip.
TEST_F(AnimatorTest, AnyStateTransitionsAnswerFromEveryStateButDoNotRestartTheirOwn) {
  animator.SetBool("Open", true);
  world.Step(13);
  animator.SetInteger("Alert", 2);
  world.Step();
  EXPECT_TRUE(animator.IsInState("Alarm"));
  world.Step(3);
  EXPECT_NEAR(animator.normalizedTime(), 0.15f, 1e-4f) << "restarted while already playing";
}

TEST_F(AnimatorTest, ParametersItDoesNotHaveAreIgnored) {
  world.Step();
  animator.SetBool("Missing", true);
  animator.SetTrigger("Missing");
  animator.SetInteger("Missing", 3);
  animator.SetFloat("Missing", 1.0f, 0.1f, 0.02f);
  // A name that exists with another type counts as missing. Writing 1.0 here must not turn the
  // bool on, or the door would leave "Closed" in the frames below.
  animator.SetFloat("Open", 1.0f);  // a bool, not a float
  animator.SetInteger("Shoot", 1);  // a trigger, not an int
  world.Step(5);
  EXPECT_TRUE(animator.IsInState("Closed"));
  EXPECT_FALSE(animator.GetBool("Open"));
  EXPECT_FALSE(animator.HasParameter("Missing"));
  EXPECT_TRUE(animator.HasParameter("Open"));
  EXPECT_EQ(animator.GetInteger("Missing"), 0);
}

// Without a controller there are no parameters to store, so the bool reads back as false, and the
// state name stays empty even after a frame.
TEST_F(AnimatorTest, AnAnimatorWithoutAControllerTakesParametersWithoutComplaint) {
  auto& bare = world.CreateWith<Animator>("Bare");
  bare.SetBool("Dead", true);
  bare.SetTrigger("TakeDamage");
  world.Step();
  EXPECT_FALSE(bare.GetBool("Dead"));
  EXPECT_EQ(bare.currentStateName(), "");
}

TEST_F(AnimatorTest, DampedFloatsFollowTheSameCurveAtAnyFrameRate) {
  // Half a second toward 1 with a 0.1 s damping time leaves e^-5 of the gap.
  for (float frame : {1.0f / 30, 1.0f / 60, 1.0f / 144, 0.02f}) {
    SCOPED_TRACE(frame);
    // The short form sets the value at once, so each frame rate starts from the same gap of 1.
    animator.SetFloat("Forward", 0.0f);
    // The rates give 15, 30, 72 and 25 frames. The division can land just below a whole number,
    // where a plain cast would drop a frame.
    const int frames = static_cast<int>(std::lround(0.5f / frame));
    for (int i = 0; i < frames; ++i) animator.SetFloat("Forward", 1.0f, 0.1f, frame);
    // A call leaves exp(-frame / 0.1) of the gap, and over 0.5 s these factors multiply to e^-5
    // whatever the frame length: 1 - 0.0067 = 0.9933.
    EXPECT_NEAR(animator.GetFloat("Forward"), 1.0f - std::exp(-5.0f), 1e-4f);
  }
  // 2 s is 20 damping times, so the gap of about 1.99 shrinks to roughly 4e-9, well inside the
  // tolerance.
  for (int i = 0; i < 100; ++i) animator.SetFloat("Forward", -1.0f, 0.1f, 0.02f);
  EXPECT_NEAR(animator.GetFloat("Forward"), -1.0f, 1e-6f);
  animator.SetFloat("Forward", 0.25f, 0.0f, 0.02f);  // no damping: at once
  EXPECT_EQ(animator.GetFloat("Forward"), 0.25f);
}

TEST_F(AnimatorTest, FloatsStartAtTheirDefault) {
  EXPECT_EQ(animator.GetFloat("Forward"), 0.5f);
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndZeroHoldsIt) {
  animator.SetBool("Open", true);
  animator.speed = 2.0f;
  world.Step(7);  // the 0.5 s fade takes 0.25 s at double speed
  EXPECT_TRUE(animator.IsInState("Opened"));
  const float before = animator.normalizedTime();
  world.Step(2);
  // Two frames of 0.05 s at double speed advance 0.2 s, which is 0.2 of the 1 s clip.
  EXPECT_NEAR(animator.normalizedTime() - before, 0.2f, 1e-4f);
  animator.speed = 0.0f;
  world.Step(5);
  // The difference is still 0.2: speed 0 stops the clock without resetting it.
  EXPECT_NEAR(animator.normalizedTime() - before, 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPose) {
  world.Step();
  animator.enabled = false;
  // A disabled animator still stores parameters but does not act on them. This value opens the
  // door once the animator is enabled again, without being set a second time.
  animator.SetBool("Open", true);
  world.Step(20);
  EXPECT_TRUE(animator.IsInState("Closed"));
  animator.enabled = true;
  world.Step(12);
  EXPECT_TRUE(animator.IsInState("Opened"));
}

TEST_F(AnimatorTest, PlayJumpsStraightToAState) {
  // Play needs no frame and no fade: state and time can be read back right after the call. The
  // second argument is a fraction of the clip.
  animator.Play("Opened", 0.5f);
  EXPECT_TRUE(animator.IsInState("Opened"));
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f);
  // An unknown name leaves the current state playing.
  animator.Play("Nowhere");
  EXPECT_TRUE(animator.IsInState("Opened"));
}

// ---- poses ----

TEST(AnimatorPose, StatesWithoutATrackReturnThePropertyToItsRestValue) {
  World world(0.1f);
  world.scene().AddSystem<Animation>();
  auto& animator = world.CreateWith<Animator>("Arms");
  auto& gun = world.Create("Gun", &animator.object()).transform;
  // Set before the controller is attached, so this is the rest pose to be brought back when a
  // state does not drive the property.
  gun.localPosition = {0.3f, -0.2f, 0.5f};
  animator.controller = Controller(R"({
    "parameters": [{"name": "Aim", "type": "bool"}],
    "states": [
      {"name": "Idle", "transitions": [
        {"to": "Aim", "conditions": [{"parameter": "Aim", "mode": "if"}], "duration": 0}]},
      {"name": "Aim", "clip": {"tracks": [
        {"path": "Gun", "property": "position", "keys": [[0, [0, -0.1, 0.4]]]},
        {"path": "Gun", "property": "rotation", "keys": [[0, [0, 90, 0]]]}]},
       "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "Aim", "mode": "ifNot"}], "duration": 0}]}
    ]})");
  world.Step();
  animator.SetBool("Aim", true);
  // The transitions have duration 0, so one frame after each change of "Aim" shows the new state's
  // full pose.
  world.Step();
  EXPECT_NEAR(gun.localPosition.x, 0.0f, 1e-6f);
  EXPECT_NEAR(Angle(gun.localRotation, Euler(0, 90, 0)), 0.0f, 1e-2f);
  animator.SetBool("Aim", false);
  world.Step();
  // "Idle" has no tracks. Without the return to rest, x would stay at the 0 that "Aim" wrote, and
  // the gun would stay turned by 90 degrees.
  EXPECT_NEAR(gun.localPosition.x, 0.3f, 1e-6f);
  EXPECT_NEAR(Angle(gun.localRotation, Quaternion(1, 0, 0, 0)), 0.0f, 1e-2f);
}

TEST(AnimatorPose, KeysInterpolateAndFlagsAndCustomValuesAreSet) {
  World world(0.1f);
  Animation& animation = world.scene().AddSystem<Animation>();
  std::vector<float> fills;
  AnimatedPropertyAccess fill;
  // A scalar track value arrives in x. Keeping each one makes the length of `fills` show how often
  // the animator wrote.
  fill.set = [&](SceneObject& target, const Vector4& value) {
    if (target.name == "Bar") fills.push_back(value.x);
  };
  animation.RegisterProperty("Bar.fill", fill);
  auto& animator = world.CreateWith<Animator>("HUD");
  SceneObject& panel = world.Create("Panel", &animator.object());
  world.Create("Bar", &panel);
  panel.SetActive(false);
  animator.controller = Controller(R"({
    "states": [{"name": "GameOver", "clip": {"length": 1, "loop": false, "tracks": [
      {"path": "Panel", "property": "active", "keys": [[0, false], [0.5, true]]},
      {"path": "Panel/Bar", "property": "Bar.fill", "keys": [[0, 0], [1, 1]]},
      {"path": "Panel/Bar", "property": "scale", "keys": [[0, [1, 1, 1]], [1, [3, 1, 1]]]}]}}]
  })");
  // The first frame already moves the clock, so three frames reach 0.3 s. The fill is interpolated
  // to 0.3, while the flag holds its key from 0 until 0.5 s. The bar is written to even though its
  // panel is inactive.
  world.Step(3);
  EXPECT_FALSE(panel.activeSelf());
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_NEAR(fills.back(), 0.3f, 1e-5f);
  world.Step(3);
  EXPECT_TRUE(panel.activeSelf());
  // This makes 1.6 s in all; had the clip looped, the fill would read about 0.6.
  world.Step(10);  // a clip that does not loop holds its last key
  EXPECT_NEAR(fills.back(), 1.0f, 1e-6f);
  EXPECT_NEAR(panel.transform.Find("Bar")->localScale.x, 3.0f, 1e-5f);
}

TEST(AnimatorPose, UiColoursCrossFadeAndReturnToTheirRestValue) {
  World world(0.05f);
  world.scene().AddSystem<Animation>();
  auto& animator = world.CreateWith<Animator>("Canvas");
  auto& flash = world.Create("Flash", &animator.object()).AddComponent<Image>();
  flash.color = {1, 1, 1, 0};
  animator.controller = Controller(R"({
    "parameters": [{"name": "TakeDamage", "type": "trigger"}],
    "states": [
      {"name": "Idle"},
      {"name": "Hurt", "clip": {"length": 0.5, "loop": false, "tracks": [
        {"path": "Flash", "property": "Image.color", "keys": [[0, [1, 0, 0, 0.6]]]}]},
       "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.2}]}],
    "anyState": [{"to": "Hurt", "conditions": [{"parameter": "TakeDamage", "mode": "if"}],
                  "duration": 0.2}]
  })");
  world.Step();
  animator.SetTrigger("TakeDamage");
  world.Step(3);  // 0.1 s into the 0.2 s fade
  // The first frame only starts the fade. Halfway through, green is between 1 and 0, and alpha
  // between the rest value's 0 and the key's 0.6.
  EXPECT_NEAR(flash.color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(flash.color.a, 0.3f, 1e-4f);
  world.Step(2);
  EXPECT_NEAR(flash.color.a, 0.6f, 1e-4f);
  // One second covers what is left of the 0.5 s clip and the 0.2 s fade back.
  world.Step(20);
  EXPECT_TRUE(animator.IsInState("Idle"));
  // Compared exactly: after the fade the rest value itself must be back, not a blend that ends
  // close to it.
  EXPECT_EQ(flash.color, Vector4(1, 1, 1, 0));
}

TEST(AnimatorPose, AMissingTrackTargetIsReportedOnce) {
  World world(0.1f);
  world.scene().AddSystem<Animation>();
  auto& animator = world.CreateWith<Animator>("Body");
  animator.controller = Controller(R"({"states": [{"name": "Idle", "clip": {"tracks": [
      {"path": "Arms", "property": "position", "keys": [[0, [0, 1, 0]]]}]}}]})");
  log::LogCapture capture;
  world.Step(5);
  // Five frames ran but one line was logged, so the report is not repeated each frame.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].text.find("\"Arms\""), std::string::npos);
}

// ---- root motion ----

class RootMotionProbe : public Component {
 public:
  // Sums the displacement and divides each report by the frame time to get a speed, so tests can
  // check distance and pace separately.
  void OnRootMotion(const RootMotion& motion) override {
    total += motion.deltaPosition;
    speeds.push_back(glm::length(motion.deltaPosition) / scene().time().deltaTime);
  }
  Vector3 total{0, 0, 0};
  std::vector<float> speeds;
};

// "Walk" covers 1.5 m along the clip's Z in 1 s. With the object turned 90 degrees about Y, this
// must appear along world X; a report in local space would land in z instead. "Speed" is set up
// front, so the first frame goes straight from "Idle" to "Walk".
class RootMotionTest : public ::testing::Test {
 protected:
  RootMotionTest() {
    animator.controller = Controller(R"({
      "parameters": [{"name": "Speed", "type": "int"}],
      "states": [
        {"name": "Idle", "transitions": [
          {"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "equals", "threshold": 1}],
           "duration": 0}]},
        {"name": "Walk", "clip": {"length": 1, "rootMotion": [[0, [0, 0, 0]], [1, [0, 0, 1.5]]]}}
      ]})");
    animator.applyRootMotion = true;
    animator.object().transform.SetEulerAngles({0, 90, 0});  // facing +X
    animator.SetInteger("Speed", 1);
  }

  World world{0.05f};
  Animation& animation = world.scene().AddSystem<Animation>();
  Animator& animator = world.CreateWith<Animator>("Zombie");
  RootMotionProbe& probe = animator.object().AddComponent<RootMotionProbe>();
};

TEST_F(RootMotionTest, EveryUpdateReportsTheWorldDisplacementOfTheClip) {
  world.Step();  // enters Walk
  // Drops whatever the entering frame reported, so the total covers exactly the next 40 frames.
  probe.total = {0, 0, 0};
  world.Step(40);  // two seconds, two loops of the clip
  // Two loops of 1.5 m. At each wrap the clip's root goes from 1.5 back to 0; counting that as
  // movement would cancel the distance walked.
  EXPECT_NEAR(probe.total.x, 3.0f, 1e-3f);
  EXPECT_NEAR(probe.total.z, 0.0f, 1e-3f);
  EXPECT_NEAR(probe.speeds.back(), 1.5f, 1e-3f);
  EXPECT_EQ(animator.object().transform.position(), Vector3(0, 0, 0)) << "reported, not applied";
}

TEST_F(RootMotionTest, PlaybackSpeedSpeedsUpTheMotion) {
  animator.speed = 1.4f;
  world.Step(10);
  // 1.5 m/s becomes 2.1 m/s, as the same distance is covered in less time.
  EXPECT_NEAR(probe.speeds.back(), 1.5f * 1.4f, 1e-3f);
}

TEST_F(RootMotionTest, NothingIsReportedWithRootMotionOff) {
  animator.applyRootMotion = false;
  world.Step(10);
  // There must be no call at all: one with zero displacement would still have added a speed.
  EXPECT_TRUE(probe.speeds.empty());
}

// ---- bones ----

TEST(HumanBones, BonesAreFoundByNameOrThroughTheBoneMap) {
  World world;
  auto& animator = world.CreateWith<Animator>("Body");
  SceneObject& hips = world.Create("Hips", &animator.object());
  SceneObject& spine = world.Create("Spine", &hips);
  SceneObject& chest = world.Create("Chest", &spine);
  world.Create("Neck", &chest);
  // The prefix keeps this object from matching the bone's name, so the head is not found until the
  // map gives its path.
  SceneObject& head = world.Create("mixamo:Head", &chest);
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::Chest), &chest.transform);
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::Head), nullptr);
  // The path starts below the animator's object. The entry must work on the next lookup, so the
  // failed search above cannot be remembered as the answer.
  animator.boneMap.push_back({HumanBone::Head, "Hips/Spine/Chest/mixamo:Head"});
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::Head), &head.transform);
  EXPECT_EQ(HumanBoneNamed("UpperChest"), HumanBone::UpperChest);
  EXPECT_EQ(HumanBoneName(HumanBone::RightFoot), "RightFoot");
}

// ---- controller content ----

TEST(AnimatorControllerContent, BrokenControllersNameTheField) {
  // `message` need only occur somewhere in the error text, so a row may give just its beginning.
  struct Case {
    const char* json;
    const char* message;
  };
  // Paths in the messages lead to the offending element by index: a key at 0.2 after one at 0.5 is
  // reported as keys[1]. In the 1e999 row, the line break and the indentation belong to the raw
  // string, and the number starts at column 31 of its second line, so indenting that row
  // differently breaks its expected message.
  const Case cases[] = {
      {R"({"states": []})", "test: states: must list at least one state"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
       "test: states[0].transitions[0].to: no state named \"B\""},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
       "test: states[0].transitions[0]: needs conditions or an exit time"},
      {R"({"parameters": [{"name": "Go", "type": "trigger"}],
           "states": [{"name": "A"}], "anyState": [{"to": "A",
           "conditions": [{"parameter": "Go", "mode": "greater"}]}]})",
       "test: anyState[0].conditions[0].mode: does not suit parameter \"Go\""},
      {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position",
           "keys": [[0.5, [0, 0, 0]], [0.2, [0, 0, 0]]]}]}}]})",
       "test: states[0].clip.tracks[0].keys[1]: key times must be finite, >= 0 and in order"},
      {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "colour",
           "keys": []}]}}]})",
       "test: states[0].clip.tracks[0].property: must be \"position\""},
      {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position",
           "keys": [[0, 1]]}]}}]})",
       "test: states[0].clip.tracks[0].keys[0]: the value must be a list of 3 numbers"},
      {R"({"states": [{"name": "A", "clip": {"length": 0}}]})",
       "test: states[0].clip.length: must be > 0"},
      {R"({"states": [{"name": "A", "loop": true}]})", "test: states[0].loop: is not a field"},
      {R"({"parameters": [{"name": "X", "type": "double"}], "states": [{"name": "A"}]})",
       "test: parameters[0].type: must be one of \"bool\", \"trigger\", \"int\", \"float\""},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})",
       "test: defaultState: no state named \"B\""},
      {R"({"states": [)", "test: not valid JSON"},
      // Beyond the range of doubles, the JSON reader itself refuses the number.
      {R"({"states": [{"name": "A",
           "clip": {"length": 1e999}}]})",
       "test: line 2, column 31: states[0].clip.length: the number 1e999 is beyond the range"},
      // Beyond floats these become infinity; the clocks would sample past the last key.
      {R"({"states": [{"name": "A", "clip": {"length": 1e39}}]})",
       "test: states[0].clip.length: must be a number within the range of floats"},
      {R"({"states": [{"name": "A", "speed": 3e38}]})",
       "test: states[0].speed: must be from 0 to 100"},
      {R"({"states": [{"name": "A", "clip": {"length": 1e6}}]})",
       "test: states[0].clip.length: must be > 0 and at most 3600"},
      {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position",
           "keys": [[1e39, [0, 0, 0]]]}]}}]})",
       "test: states[0].clip.tracks[0].keys[0]: key times must be finite"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "exitTime": 1,
           "duration": 3e38}]}]})",
       "test: states[0].transitions[0].duration: must be from 0 to 3600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A parse that succeeds fails the test through ADD_FAILURE, and the loop still goes on to the
    // next row. An exception of an unrelated type is not caught here and ends the test.
    try {
      ParseAnimatorController(c.json, "test");
      ADD_FAILURE() << "accepted";
    } catch (const AnimationContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(AnimatorControllerContent, ABrokenControllerBuiltInCodeIsLoggedAndLeftIdle) {
  World world;
  world.scene().AddSystem<Animation>();
  // Filling in the structs by hand bypasses ParseAnimatorController, so the bad content must be
  // noticed when the animator uses it. "Idle" leads to "Run", which is not in the list.
  auto controller = std::make_shared<AnimatorController>();
  AnimatorState idle;
  idle.name = "Idle";
  idle.transitions.emplace_back().destination = "Run";
  // This copies `idle`, so its transition has to be in place before.
  controller->states.push_back(idle);
  log::LogCapture capture;
  auto& animator = world.CreateWith<Animator>("Runner");
  animator.controller = controller;
  world.Step(3);
  EXPECT_EQ(animator.currentStateName(), "");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].text.find("\"Runner\""), std::string::npos);
  EXPECT_NE(capture.lines()[0].text.find("states[0].transitions[0].to"), std::string::npos);
}

TEST(AnimatorControllerContent, ControllersAreReadOnceByNameFromTheirFolder) {
  const auto folder = std::filesystem::temp_directory_path() / "rw_animators_test";
  std::filesystem::create_directories(folder);
  // Each temporary stream closes at the end of its statement, so the text is written out before
  // the library opens the file.
  std::ofstream(folder / "door.json") << R"({"states": [{"name": "Shut"}]})";
  std::ofstream(folder / "bad.json") << R"({"states": [{"name": "Shut", "speed": -1}]})";
  AnimatorControllerLibrary library(folder);
  AnimatorControllerPtr door = library.Get("door");
  EXPECT_EQ(door->states.front().name, "Shut");
  // Compares pointers: the second Get must return the same object, not an equal one parsed again.
  EXPECT_EQ(library.Get("door"), door);
  EXPECT_THROW(library.Get("missing"), AnimationContentError);
  EXPECT_THROW(library.Get("../door"), AnimationContentError);
  try {
    library.Get("bad");
    ADD_FAILURE() << "accepted";
  } catch (const AnimationContentError& error) {
    // Here the file name stands where direct parser calls have "test", which tells a content
    // author which file to correct.
    EXPECT_NE(std::string(error.what()).find("bad.json: states[0].speed"), std::string::npos)
        << error.what();
  }
  std::filesystem::remove_all(folder);
}

TEST(AnimatorControllerContent, ADerivedControllerMovesDifferentlyInItsBasesStateMachine) {
  const auto folder = std::filesystem::temp_directory_path() / "rw_animators_base_test";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "door.json") << kDoor;
  // Lists only "Opened", with half speed, a 2 s clip and the door at 3 instead of 2. Its
  // transitions, the parameters and the other states have to come from door.json.
  std::ofstream(folder / "heavy_door.json") << R"({"base": "door", "states": [
    {"name": "Opened", "speed": 0.5, "clip": {"length": 2, "tracks": [
      {"path": "Door", "property": "position", "keys": [[0, [0, 3, 0]]]}]}}]})";
  struct Broken {
    const char* json;
    const char* message;
  };
  // These rows mark the limits of a derived file: it cannot add a state, build on another derived
  // file, list "anyState" or transitions, or name a base that does not exist.
  for (const Broken& broken : {
           Broken{R"({"base": "door", "states": [{"name": "Ajar"}]})",
                  "states[0].name: the base \"door\" has no state \"Ajar\""},
           Broken{R"({"base": "heavy_door"})", "base: is not allowed here"},
           Broken{R"({"base": "door", "anyState": []})", "anyState: is not a field here"},
           Broken{R"({"base": "door", "states": [{"name": "Opened", "transitions": []}]})",
                  "states[0].transitions: is not a field here"},
           Broken{R"({"base": "gate"})", "no such animator controller for \"gate\""},
       }) {
    SCOPED_TRACE(broken.json);
    std::ofstream(folder / "broken.json") << broken.json;
    try {
      // A new library for each row keeps anything read earlier from answering for the rewritten
      // file.
      AnimatorControllerLibrary(folder).Get("broken");
      ADD_FAILURE() << "accepted";
    } catch (const AnimationContentError& error) {
      EXPECT_NE(std::string(error.what()).find(broken.message), std::string::npos) << error.what();
    }
  }
  AnimatorControllerLibrary library(folder);
  AnimatorControllerPtr base = library.Get("door");
  AnimatorControllerPtr heavy = library.Get("heavy_door");
  // Both controllers are in memory by now, so the folder can go before the assertions, which may
  // end the test early.
  std::filesystem::remove_all(folder);

  ASSERT_EQ(heavy->states.size(), base->states.size());
  EXPECT_EQ(heavy->parameters.size(), base->parameters.size());
  EXPECT_EQ(heavy->anyStateTransitions.size(), base->anyStateTransitions.size());
  const AnimatorState* opened = heavy->FindState("Opened");
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->speed, 0.5f);
  EXPECT_EQ(opened->clip.length, 2);
  EXPECT_EQ(opened->transitions.size(), base->FindState("Opened")->transitions.size());
  // The unlisted states are the base's, and the machine runs: "Open" still opens the door.
  World world{0.05f};
  world.scene().AddSystem<Animation>();
  auto& animator = world.CreateWith<Animator>("Frame");
  SceneObject& door = world.Create("Door", &animator.object());
  animator.controller = heavy;
  world.Step();
  animator.SetBool("Open", true);
  // 3 s leaves ample time for the 0.5 s fade, even if it ran at the state's half speed.
  world.Step(60);
  EXPECT_EQ(animator.currentStateName(), "Opened");
  // 3 comes from the derived clip; the base's clip would leave the door at 2.
  EXPECT_NEAR(door.transform.localPosition.y, 3, 1e-4);
}

TEST(AnimatorControllerContent, AnimatorsAreAuthoredWithControllersByNameAndABoneMap) {
  ComponentRegistry registry;
  RegisterAnimationComponents(registry);
  const ComponentType* type = registry.Find("Animator");
  ASSERT_NE(type, nullptr);
  const FieldInfo* controller = type->FindField("controller");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->type->assetKind, "animator controller");
  // The next check calls this, so an empty one has to end the test here.
  ASSERT_NE(controller->type->checkAsset, nullptr);
  Assets assets(DefaultContentDirectory());
  // A controller that cannot be found yields an error text naming the expected file.
  EXPECT_NE(
      controller->type->checkAsset(assets, "no_such_controller").find("no_such_controller.json"),
      std::string::npos);
  const FieldInfo* bones = type->FindField("boneMap");
  ASSERT_NE(bones, nullptr);
  // The element type is read next, which makes sense only for a list, hence the assertion.
  ASSERT_EQ(bones->type->kind, ValueKind::kList);
  EXPECT_EQ(bones->type->element->kind, ValueKind::kRecord);
  EXPECT_NE(type->FindField("applyRootMotion"), nullptr);
  EXPECT_NE(type->FindField("speed"), nullptr);
}

}  // namespace
}  // namespace rw
