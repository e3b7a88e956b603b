/*
 * Checks how rigid bodies answer forces, drag, gravity, sleep, constraints, kinematic motion and
 * removal. Most tests place boxes with the fixture's helpers, act on a body, then advance with
 * StepPhysics in fixed steps of 0.02 s and compare velocity or position with a hand calculation.
 * Impulses and velocity changes show in the velocity at once, while a plain force needs a step. A
 * few tests drive the whole scene with world.Step or StepSeconds instead, because they depend on
 * frame hooks or on removal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics_fixture.h"

namespace rw::physics_test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, AnImpulseChangesTheVelocityByImpulseOverMass) {
  physics().SetGravity({0, 0, 0});
  Rigidbody& body = BodyWithBox("crate", {0, 5, 0}, {1, 1, 1}, 4);
  body.AddForce({8, 0, 0}, ForceMode::Impulse);
  // No step has run: 8 / 4 kg gives 2 m/s immediately.
  EXPECT_NEAR(body.velocity().x, 2, 1e-5);
  // VelocityChange ignores the mass, so 2 stays 2 on this 4 kg body instead of becoming 0.5.
  body.AddForce({0, 0, 2}, ForceMode::VelocityChange);
  EXPECT_NEAR(body.velocity().z, 2, 1e-5);
}

TEST_F(BodyTest, AContinuousForceActsOverOneStep) {
  physics().SetGravity({0, 0, 0});
  Rigidbody& body = BodyWithBox("crate", {0, 5, 0}, {1, 1, 1}, 2);
  body.AddForce({10, 0, 0});
  StepPhysics();
  // 10 / 2 kg over 0.02 s adds 0.1 m/s.
  EXPECT_NEAR(body.velocity().x, 10.0f / 2 * kStep, 1e-4);
  StepPhysics();  // forces do not carry over
  EXPECT_NEAR(body.velocity().x, 10.0f / 2 * kStep, 1e-4);
}

TEST_F(BodyTest, DragDividesTheVelocityEachStep) {
  physics().SetGravity({0, 0, 0});
  Rigidbody& body = BodyWithBox("crate", {0, 5, 0});
  body.drag = 5;
  body.SetVelocity({10, 0, 0});
  float expected = 10;
  for (int i = 0; i < 10; ++i) {
    StepPhysics();
    // The divisor is 1 + 5 * 0.02 = 1.1, so the speed runs 10, 9.09, 8.26 and so on. Multiplying
    // by 1 - 0.1 would give 9 on the first step and fail the tolerance.
    expected /= 1 + 5 * kStep;
    EXPECT_NEAR(body.velocity().x, expected, 1e-3) << "step " << i;
  }
}

TEST_F(BodyTest, GravityPullsDynamicBodiesUnlessSwitchedOff) {
  Rigidbody& falling = BodyWithBox("falling", {0, 10, 0});
  Rigidbody& floating = BodyWithBox("floating", {5, 10, 0});
  floating.useGravity = false;
  StepPhysics(10);
  EXPECT_NEAR(falling.velocity().y, -9.81f * 10 * kStep, 1e-3);
  EXPECT_LT(falling.transform().position().y, 10);
  EXPECT_EQ(floating.velocity().y, 0);
  EXPECT_EQ(floating.transform().position().y, 10);
}

TEST_F(BodyTest, ABodyComesToRestOnTheFloorAndSleeps) {
  Floor();
  Rigidbody& crate = BodyWithBox("crate", {0, 2, 0});
  world.StepSeconds(4);  // through the scene's own fixed steps
  // The floor's top is at y = 0 and the crate is 1 m tall, so its centre rests at 0.5.
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(crate.IsSleeping());
  EXPECT_LT(crate.speed(), 0.01f);
}

TEST_F(BodyTest, SleepStopsABodyUntilItIsWokenOrPushed) {
  Floor();
  Rigidbody& crate = BodyWithBox("crate", {0, 0.5f, 0});
  crate.SetVelocity({0.5f, 0, 0});
  crate.Sleep();
  EXPECT_TRUE(crate.IsSleeping());
  // Sleep also drops the 0.5 m/s set just before, so the crate does not resume sliding later.
  EXPECT_EQ(crate.speed(), 0);
  StepPhysics(5);
  EXPECT_TRUE(crate.IsSleeping());
  crate.AddForce({5, 0, 0}, ForceMode::Impulse);
  // Checked before any step, since the push itself must wake the body.
  EXPECT_FALSE(crate.IsSleeping());
  StepPhysics();
  EXPECT_GT(crate.transform().position().x, 0);
}

TEST_F(BodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Floor();
  Rigidbody& pusher = BodyWithBox("pusher", {-2, 0.5f, 0});
  pusher.isKinematic = true;
  Rigidbody& crate = BodyWithBox("crate", {0, 0.5f, 0});
  StepPhysics();
  for (int i = 0; i < 50; ++i) {
    pusher.transform().localPosition.x += 0.05f;
    StepPhysics();
  }
  // 50 moves of 0.05 m take the pusher from -2 to 0.5. Its near face is then at 0, where the ray
  // below must enter.
  EXPECT_NEAR(pusher.transform().position().x, 0.5f, 1e-4);
  auto hit = physics().Raycast({-5, 0.5f, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, &pusher);
  EXPECT_NEAR(hit->point.x, 0, 1e-3);
  EXPECT_GT(crate.transform().position().x, 0.9f);
}

// A body can pass through one layer for a while, though the layer table lets them meet;
// queries still find it, and once the layer is let back in the body is pushed again.
TEST_F(BodyTest, ABodyPassesThroughTheLayersItExcludesUntilTheyAreLetBackIn) {
  Floor();
  Rigidbody& pusher = BodyWithBox("pusher", {-2, 0.5f, 0}, {1, 1, 1}, 1, layers::kZombieBody);
  pusher.isKinematic = true;
  Rigidbody& crate = BodyWithBox("crate", {0, 0.5f, 0}, {1, 1, 1}, 1, layers::kPlayer);
  crate.excludeLayers = LayerMask::Of({layers::kZombieBody});
  StepPhysics();
  auto sweep = [&](float step) {
    for (int i = 0; i < 50; ++i) {
      pusher.transform().localPosition.x += step;
      StepPhysics();
    }
  };
  sweep(0.05f);
  EXPECT_NEAR(crate.transform().position().x, 0, 1e-3) << "passed through";
  // The pusher now spans x from 0 to 1 and overlaps the crate, so the mask limits the ray to the
  // crate's layer.
  auto hit = physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::Of({layers::kPlayer}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, &crate);

  // The pusher goes back and is stepped while still excluded. Clearing the exclusion first would
  // let the two meet while overlapping, and the crate could move before the second sweep.
  pusher.transform().localPosition.x = -2;
  StepPhysics();
  crate.excludeLayers = {};
  sweep(0.05f);
  EXPECT_GT(crate.transform().position().x, 0.9f) << "pushed once let back in";
}

TEST_F(BodyTest, MovingADynamicBodysTransformTeleportsIt) {
  physics().SetGravity({0, 0, 0});
  Rigidbody& body = BodyWithBox("crate", {0, 0, 0});
  body.SetVelocity({1, 0, 0});
  StepPhysics();
  body.transform().localPosition = {10, 0, 0};
  StepPhysics();
  // The jump itself must not count as motion: the body lands at 10 and then drifts one step at its
  // old 1 m/s, to 10.02.
  EXPECT_NEAR(body.transform().position().x, 10 + kStep, 1e-4);
  EXPECT_NEAR(body.velocity().x, 1, 1e-5);
}

TEST_F(BodyTest, ConstraintsFreezeAxesUntilRemoved) {
  physics().SetGravity({0, 0, 0});
  Rigidbody& body = BodyWithBox("player", {0, 0, 0});
  body.constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
  body.AddRelativeTorque({-50, 0, 0}, ForceMode::Impulse);
  body.AddForce({0, 5, 3}, ForceMode::Impulse);
  StepPhysics();
  // The frozen parts of both impulses are dropped, while the free z axis still takes its full 3
  // m/s.
  EXPECT_EQ(body.angularVelocity(), Vector3(0, 0, 0));
  EXPECT_EQ(body.velocity().y, 0);
  EXPECT_NEAR(body.velocity().z, 3, 1e-5);

  body.constraints = RigidbodyConstraints::None;
  body.AddRelativeTorque({-50, 0, 0}, ForceMode::Impulse);
  EXPECT_LT(body.angularVelocity().x, 0);
  StepPhysics(5);
  EXPECT_GT(Angle(body.transform().rotation(), Quaternion(1, 0, 0, 0)), 1);
}

TEST_F(BodyTest, ARelativeTorqueTurnsAboutTheBodysOwnAxes) {
  physics().SetGravity({0, 0, 0});
  Rigidbody& body = BodyWithBox("player", {0, 0, 0});
  body.transform().localRotation = Euler(0, 90, 0);  // own x now points along world -z
  // Hands the new rotation to the simulation before the torque, which is applied immediately and
  // would otherwise use the old axes.
  physics().SyncTransforms();
  body.AddRelativeTorque({1, 0, 0}, ForceMode::Impulse);
  Vector3 spin = body.angularVelocity();
  EXPECT_NEAR(spin.x, 0, 1e-5);
  EXPECT_LT(spin.z, 0);
}

TEST_F(BodyTest, SpinIsHeldToTheMaximumAngularVelocity) {
  // A corpse's tip-over torque must turn it over, not throw it across the level.
  physics().SetGravity({0, 0, 0});
  Rigidbody& body = BodyWithBox("player", {0, 5, 0}, {0.7f, 1.8f, 0.7f}, 70);
  body.angularDrag = 0;
  // For a uniform box of this size and mass the inertia about x is about 21.8, so uncapped this
  // would give roughly 2300 rad/s. The default cap holds it to 7.
  body.AddRelativeTorque({-50000, 0, 0}, ForceMode::Impulse);
  StepPhysics();
  EXPECT_NEAR(glm::length(body.angularVelocity()), 7, 1e-3);
  body.maxAngularVelocity = 20;
  body.AddRelativeTorque({-50000, 0, 0}, ForceMode::Impulse);
  StepPhysics();
  EXPECT_NEAR(glm::length(body.angularVelocity()), 20, 1e-3);
  body.SetAngularVelocity({0, 3, 0});
  StepPhysics();
  EXPECT_NEAR(body.angularVelocity().y, 3, 1e-3);  // slower spins are left alone
}

TEST_F(BodyTest, AForceAtAPointOffTheCentreAlsoTurnsTheBody) {
  physics().SetGravity({0, 0, 0});
  Rigidbody& limb = BodyWithBox("limb", {0, 0, 0});
  limb.AddForceAtPosition({0, 0, 10}, {0, 0.5f, 0}, ForceMode::Impulse);
  EXPECT_NEAR(limb.velocity().z, 10, 1e-4);
  // The lever arm (0, 0.5, 0) crossed with (0, 0, 10) gives a torque of (5, 0, 0), hence a
  // positive x spin.
  EXPECT_GT(limb.angularVelocity().x, 0);
}

TEST_F(BodyTest, CollidersOnADisabledBodyBecomeStatic) {
  Rigidbody& body = BodyWithBox("crate", {0, 0, 5});
  auto* box = body.object().GetComponent<BoxCollider>();
  EXPECT_EQ(box->attachedRigidbody(), &body);
  body.enabled = false;
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  auto hit = physics().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  // The box is still hit, but no longer reports a body.
  EXPECT_EQ(hit->rigidbody, nullptr);
  body.enabled = true;
  EXPECT_EQ(box->attachedRigidbody(), &body);
}

TEST_F(BodyTest, RemovingABodyTakesItOutOfTheWorld) {
  Rigidbody& body = BodyWithBox("crate", {0, 0, 5});
  world.scene().Remove(body.object());
  // Lets the removal take effect before the ray is cast. The second step below checks that the
  // world still runs without the body.
  world.Step();
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}));
  world.Step();
}

}  // namespace
}  // namespace rw::physics_test

namespace rw::physics_test {
namespace {

TEST_F(BodyTest, AKinematicBodyMadeDynamicFallsWithTheVelocityGivenIt) {
  Rigidbody& limb = BodyWithBox("limb", {0, 5, 0});
  limb.isKinematic = true;
  StepPhysics(3);
  EXPECT_EQ(limb.transform().position().y, 5);
  limb.isKinematic = false;
  // Given straight after the switch, with no step between. Ten steps at 3 m/s cover about 0.6 m,
  // past the 0.5 checked below.
  limb.AddForce({0, 0, 3}, ForceMode::VelocityChange);
  StepPhysics(10);
  EXPECT_LT(limb.transform().position().y, 5);
  EXPECT_GT(limb.transform().position().z, 0.5f);
}

}  // namespace
}  // namespace rw::physics_test

namespace rw::physics_test {
namespace {

// Builds a crate from inside a frame hook, as a UI click that loads a level would.
class CrateMaker : public SceneSystem {
 public:
  explicit CrateMaker(Scene& scene) : scene_(scene) {}
  // The hook runs again on later frames, so made_ keeps it to one crate.
  void DeliverUiEvents() override {
    if (made_) return;
    made_ = true;
    scene_.CreateObject("crate").AddComponent<BoxCollider>();
  }

 private:
  Scene& scene_;
  bool made_ = false;
};

// Overrides nothing; it only gives the walk over the systems somewhere to go after the list has
// grown mid-walk.
class IdleSystem : public SceneSystem {};

TEST(PhysicsWorldTest, TheWorldMayAppearInsideAnotherSystemsHook) {
  testing::World world;
  world.scene().AddSystem<CrateMaker>(world.scene());
  world.scene().AddSystem<IdleSystem>();  // walked after the hook that adds the world
  world.Step(3);
  // Looked up with FindSystem because PhysicsWorld::Of is not called here: the collider added in
  // the hook must have brought the world in by itself.
  auto* physics = world.scene().FindSystem<PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  EXPECT_TRUE(physics->Raycast({0, 0, -5}, {0, 0, 1}));
}

}  // namespace
}  // namespace rw::physics_test
