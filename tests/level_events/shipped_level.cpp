/*
 * Loads a shipped level into its own world and drives the player through it by position and by
 * touch. Lookups go by scene path and report a missing object as a test failure. Moves and taps
 * run the world before returning, so callers can check results at once.
 */
#include "shipped_level.h"

#include <gtest/gtest.h>

#include "platform/input/scripted_input.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace rw::testing {

ShippedLevel::ShippedLevel(std::string_view name) : stage(world.scene()) {
  if (auto error = stage.loader->LoadNow(name)) ADD_FAILURE() << error->message;
  playerObject_ = world.scene().FindWithTag("Player");
  if (!playerObject_) {
    ADD_FAILURE() << name << " has no player";
    playerObject_ = &world.Create("Missing player");
  }
  // Saved before any time passes, so LeaveSteps returns to the placed start.
  start_ = playerObject_->transform.position();
  // Past the first frame, when the level's own loadout is in place.
  world.StepSeconds(0.5);
}

SceneObject& ShippedLevel::Object(std::string_view path) {
  if (SceneObject* found = world.scene().Find(path)) return *found;
  ADD_FAILURE() << "no object " << path;
  return world.Create("Missing " + std::string(path));
}

SceneObject& ShippedLevel::Hud(std::string_view path) {
  return Object("Player/HUD/Playing/" + std::string(path));
}

std::string ShippedLevel::Objective() const {
  const Text* label = playerObject_->GetComponent<Player>()->objectiveText.get();
  return label ? label->text : "";
}

void ShippedLevel::PlaceFeet(Vector3 position) {
  playerObject_->transform.SetPosition(position);
  if (auto* body = playerObject_->GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
  world.StepSeconds(0.1);
}

void ShippedLevel::EnterStep(std::string_view path) {
  const SceneObject& step = Object(path);
  const auto* box = step.GetComponent<BoxCollider>();
  Vector3 centre = step.transform.position();
  // Half the height is taken off in local space, before the transform applies: a centre at y 1
  // with height 2 gives floor y 0.
  if (box) centre = step.transform.TransformPoint(box->center - Vector3{0, box->size.y / 2, 0});
  PlaceFeet(centre + Vector3{0, 0.05f, 0});
}

void ShippedLevel::Tap(std::string_view hudPath, int finger) {
  const RectTransform* rect = Hud(hudPath).GetComponent<RectTransform>();
  ASSERT_NE(rect, nullptr);
  // The 0.05 s press ends well inside the 0.2 s that follows.
  stage.input->Tap(finger, rect->screenRect().center(), now(), 0.05);
  world.StepSeconds(0.2);
}

}  // namespace rw::testing
