/*
 * Drives an Animator through a two-state controller to pin down when a trigger reads as set: from
 * SetTrigger until either ResetTrigger or a transition conditioned on it clears it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/animation.h"
#include "support/world.h"

namespace rw {
namespace {

TEST(AnimatorTriggerTest, TriggerReadsSetUntilResetOrTaken) {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Shoot", AnimatorParameterType::Trigger, 0},
                            {"Aim", AnimatorParameterType::Bool, 0}};
  controller->states.push_back({"Idle", {}, 1.0f, {}});
  controller->states.push_back({"Fire", {}, 1.0f, {}});
  // Shoot is the only condition on the way from Idle to Fire, so setting Aim cannot cause the
  // move.
  controller->states[0].transitions.push_back(
      {"Fire", {{"Shoot", ConditionMode::If, 0}}, 0.0f, std::nullopt, 0, false});
  controller->defaultState = "Idle";

  testing::World world;
  auto& animator = world.CreateWith<Animator>("Arms");
  animator.controller = controller;
  EXPECT_FALSE(animator.IsTriggerSet("Shoot"));
  animator.SetTrigger("Shoot");
  animator.SetTrigger("Aim");  // a bool is not a trigger
  EXPECT_TRUE(animator.IsTriggerSet("Shoot"));
  EXPECT_FALSE(animator.IsTriggerSet("Aim"));
  animator.ResetTrigger("Shoot");
  EXPECT_FALSE(animator.IsTriggerSet("Shoot"));

  // The reset above cleared the trigger, so without setting it again the step below would leave
  // the animator in Idle.
  animator.SetTrigger("Shoot");
  animator.Advance(0.02f);  // the transition takes it
  EXPECT_EQ(animator.currentStateName(), "Fire");
  EXPECT_FALSE(animator.IsTriggerSet("Shoot"));
}

}  // namespace
}  // namespace rw
