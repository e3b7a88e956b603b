// The end of a level, the objective marker and prompt, the rotor and a step set up with no
// player about, on the shipped levels where they have one.

#include <gtest/gtest.h>

#include <cmath>

#include "level_events/end_game.h"
#include "level_events/look_at.h"
#include "level_events/rotate_helicopter_blade.h"
#include "level_events/ui_marker.h"
#include "menus/game_manager.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/scene_loading.h"
#include "platform/ui.h"
#include "shipped_level.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::ShippedLevel;
using testing::World;

// The exit is switched on by hand, so the steps before it need not be played. The flag is checked
// twice: raised while the level is still up, then lowered once the menu has shown its win screen.
TEST(LevelEnd, WalkingInLoadsTheMenuBehindTheLoaderAndAsksForTheWinScreen) {
  ShippedLevel level("Tutorial");
  SceneObject& exit = level.Object("Exit");
  exit.SetActive(true);
  level.Frames();
  GameManager* loader = GameManager::Instance;
  ASSERT_NE(loader, nullptr);
  // Cleared first, so that a true flag further down can only come from this walk into the exit.
  loader->loadLevelWinScreen = false;
  const auto* end = exit.GetComponent<EndGame>();
  SceneObject& body = level.playerObject();
  const Vector3 inside = exit.transform.position() - Vector3{0, 1.45f, 0};
  body.transform.SetPosition(inside);
  // Stops in the frame that finishes, because the flag must be read before the menu has had time
  // to load and lower it.
  for (int frame = 0; frame < 20 && !end->finished(); ++frame) level.Frames();
  ASSERT_TRUE(end->finished());
  EXPECT_TRUE(loader->loadLevelWinScreen);
  level.Seconds(3);
  EXPECT_EQ(level.stage.loader->activeSceneName(), "MenuScene");
  const SceneObject* win = level.scene().Find("Menu/Canvas/WinScreen");
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->activeSelf()) << "the menu shows the win screen";
  EXPECT_FALSE(GameManager::Instance->loadLevelWinScreen) << "and takes the flag";
}

TEST(LevelEnd, AStepFirstActivatedWithNoPlayerShowsNothingAndActsOnNothing) {
  World world;
  SceneObject& label = world.Create("Label");
  Text& text = label.AddComponent<Text>();
  SceneObject& stepObject = world.Create("Step");
  stepObject.SetLayer(layers::kIgnoreRaycast);
  auto& volume = stepObject.AddComponent<BoxCollider>();
  volume.size = {4, 4, 4};
  volume.isTrigger = true;
  auto& step = stepObject.AddComponent<PlayerEvent>();
  step.objectiveDesc = "GO";
  step.onCollide = true;
  // The step looks for its player during this frame, so it has to run before an object tagged
  // Player exists.
  world.Step();
  EXPECT_EQ(step.player.get(), nullptr);

  // A player arrives afterwards and walks in.
  SceneObject& arrival = world.Create("Player");
  arrival.SetTag("Player");
  arrival.SetLayer(layers::kPlayer);
  // Without gravity the body stays at the origin, inside the 4 m box; this world has no floor to
  // hold it up.
  arrival.AddComponent<Rigidbody>().useGravity = false;
  arrival.AddComponent<CapsuleCollider>();
  arrival.transform.SetPosition({0, 0, 0});
  world.StepSeconds(0.2);
  EXPECT_EQ(text.text, "");
  // An onCollide step that has its player switches itself off on entry, so staying active shows
  // that the entry did nothing.
  EXPECT_TRUE(stepObject.activeSelf()) << "the step had no player to act on";
}

// The goal moves 0.4 m sideways and 0.1 m up per frame, reaching 11.6 m and 2.9 m. The comparison
// runs after each frame, so a marker trailing by one frame would be caught.
TEST(LevelProps, TheMarkerFollowsItsGoalAcrossTheScreen) {
  ShippedLevel level("Evacuation");
  SceneObject& goal = level.Object("Steps/Step1/Goal");
  const auto* marker = level.Object("Steps/Step1/Prompt/Marker").GetComponent<UIMarker>();
  ASSERT_NE(marker, nullptr);
  const Camera* camera = Camera::main(level.scene());
  ASSERT_NE(camera, nullptr);
  const Vector3 start = goal.transform.position();
  for (int frame = 0; frame < 30; ++frame) {
    goal.transform.SetPosition(start + Vector3{0.4f * frame, 0.1f * frame, 0});
    level.Frames();
    const Vector3 at = goal.transform.position();
    // The offset is added in world units before projecting, and only to x and y, so its size on
    // screen depends on the goal's depth.
    const Vector3 screen =
        camera->WorldToScreenPoint({at.x + marker->offset.x, at.y + marker->offset.y, at.z});
    const Vector2 shown = marker->rect->position();
    EXPECT_NEAR(shown.x, screen.x, 0.5f) << "frame " << frame;
    EXPECT_NEAR(shown.y, screen.y, 0.5f) << "frame " << frame;
  }
}

TEST(LevelProps, ThePromptReadsTheWholeMetresToItsGoalAndShowsItsHintNearby) {
  ShippedLevel level("Evacuation");
  SceneObject& goal = level.Object("Steps/Step1/Goal");
  const auto* distance = level.Object("Steps/Step1/Prompt/Marker/Distance").GetComponent<Text>();
  SceneObject& hint = level.Object("Steps/Step1/Prompt/Hint");
  const Vector3 feet = level.playerObject().transform.position();
  goal.transform.SetPosition(feet + Vector3{0, 0, 12.9f});
  // The extra 0.1 s makes sure that a periodic look falls after the goal has moved.
  level.Seconds(LookAt::kPeriod + 0.1);
  EXPECT_EQ(distance->text, "12m");
  EXPECT_FALSE(hint.activeSelf());
  goal.transform.SetPosition(feet + Vector3{0.5f, 0, 3});
  level.Seconds(LookAt::kPeriod + 0.1);
  EXPECT_EQ(distance->text, "3m");
  EXPECT_TRUE(hint.activeSelf());
}

TEST(LevelProps, TheRotorTurnsAboutItsOwnAxisAtItsSpeed) {
  ShippedLevel level("Evacuation");
  level.Object("Helicopter").SetActive(true);
  SceneObject& rotor = level.Object("Helicopter/Body/Rotor");
  const float speed = rotor.GetComponent<RotateHelicopterBlade>()->speed;
  const Quaternion before = rotor.transform.localRotation;
  level.Seconds(0.25);
  const float turned = Angle(before, rotor.transform.localRotation);
  // The measured angle is the shorter way round, so the expected turn is folded the same way: a
  // speed of 900 would turn 225 degrees in 0.25 s, which measures as 360 - 225 = 135.
  EXPECT_NEAR(turned,
              std::fmod(speed * 0.25f, 360.0f) > 180 ? 360 - std::fmod(speed * 0.25f, 360.0f)
                                                     : std::fmod(speed * 0.25f, 360.0f),
              1.0f);
  const Vector3 axis = rotor.transform.localRotation * Vector3{0, 0, 1};
  const Vector3 axisBefore = before * Vector3{0, 0, 1};
  EXPECT_NEAR(glm::length(axis - axisBefore), 0, 1e-4f) << "about its own z axis";
}

}  // namespace
}  // namespace rw
