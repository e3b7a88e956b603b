/*
 * Checks bodies tied together by joints, first as a ragdoll of five limbs and then as single
 * pairs. Build makes the limbs through Limb and ties them through Tie; they start kinematic with
 * colliders off, Free hands them to the simulation, and Freeze takes them back where they lie. The
 * tests step the world between these changes and look at positions, joint lengths and what a ray
 * can still hit. The last two tests hang one body from a hinge and from a ball joint to check
 * limits and what happens when the other body is switched off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics_fixture.h"

namespace rw::physics_test {
namespace {

// A corpse in the making: five limb bodies held kinematic with their colliders off, as
// a living zombie carries them, tied by a hip hinge per leg and ball joints up the spine.
struct Ragdoll {
  // The two lists run in parallel, so index i is the same limb in both. Build fills them as
  // pelvis, chest, head, left leg, right leg, and the tests rely on that order. The pointers do
  // not own anything; the scene's objects do.
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;

  // Needs all three changes: a dynamic body with a disabled or trigger collider would fall through
  // the floor.
  void Free() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      bodies[i]->isKinematic = false;
      colliders[i]->enabled = true;
      colliders[i]->isTrigger = false;
    }
  }
  // Leaves isTrigger off, since a disabled collider takes no part either way. The limbs stay at
  // their last pose.
  void Freeze() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      bodies[i]->isKinematic = true;
      colliders[i]->enabled = false;
    }
  }
};

class RagdollTest : public PhysicsTest {
 protected:
  // Adds one limb in its living state and appends to both lists together, which keeps their
  // indices matched. The position is relative to the parent limb.
  Rigidbody& Limb(Ragdoll& ragdoll, const char* name, SceneObject* parent, Vector3 local,
                  Vector3 size) {
    SceneObject& limb = world.Create(name, parent);
    limb.SetLayer(layers::kZombieHitBox);
    limb.transform.localPosition = local;
    auto& body = limb.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.mass = 5;
    auto& box = limb.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    box.enabled = false;
    ragdoll.bodies.push_back(&body);
    ragdoll.colliders.push_back(&box);
    return body;
  }

  // Puts the joint on `limb` and links it to `to`. The anchor is given in the space of `limb`, not
  // in that of the body it is tied to.
  template <class J>
  J& Tie(Rigidbody& limb, Rigidbody& to, Vector3 anchor) {
    auto& joint = limb.object().AddComponent<J>();
    joint.connectedBody = &to;
    joint.anchor = anchor;
    return joint;
  }

  Ragdoll Build(Vector3 at) {
    Ragdoll ragdoll;
    SceneObject& root = world.Create("zombie");
    root.transform.localPosition = at;
    // With the root at the floor the pelvis centre is at y 1, the chest at 1.4, the head at 1.85
    // and the legs at 0.5, so the feet hang 0.1 above the ground.
    Rigidbody& pelvis = Limb(ragdoll, "pelvis", &root, {0, 1, 0}, {0.4f, 0.2f, 0.2f});
    Rigidbody& chest = Limb(ragdoll, "chest", &pelvis.object(), {0, 0.4f, 0}, {0.4f, 0.5f, 0.2f});
    Rigidbody& head = Limb(ragdoll, "head", &chest.object(), {0, 0.45f, 0}, {0.2f, 0.25f, 0.2f});
    Rigidbody& left =
        Limb(ragdoll, "left leg", &pelvis.object(), {-0.1f, -0.5f, 0}, {0.15f, 0.8f, 0.15f});
    Rigidbody& right =
        Limb(ragdoll, "right leg", &pelvis.object(), {0.1f, -0.5f, 0}, {0.15f, 0.8f, 0.15f});
    // The anchor is the bottom of the chest: half its height of 0.5 below its centre.
    Tie<CharacterJoint>(chest, pelvis, {0, -0.25f, 0}).axis = {0, 1, 0};
    Tie<CharacterJoint>(head, chest, {0, -0.15f, 0}).axis = {0, 1, 0};
    for (Rigidbody* leg : {&left, &right}) {
      // The anchor is the top of the leg at 0.5 + 0.4 = 0.9, which is also the underside of the
      // pelvis.
      auto& hip = Tie<HingeJoint>(*leg, pelvis, {0, 0.4f, 0});
      hip.useLimits = true;
      hip.minLimit = -30;
      hip.maxLimit = 90;
    }
    return ragdoll;
  }
};

TEST_F(RagdollTest, ALivingRagdollFollowsItsAnimatedTransforms) {
  Floor();
  Ragdoll ragdoll = Build({0, 0, 0});
  Transform& chest = ragdoll.bodies[1]->transform();
  // Stands in for an animation posing the limb. A second of stepping must neither drop the limbs
  // nor let the joints pull this rotation back.
  chest.localRotation = Euler(0, 0, 30);
  world.StepSeconds(1);
  EXPECT_NEAR(ragdoll.bodies[0]->transform().position().y, 1, 1e-5);
  EXPECT_LT(Angle(chest.localRotation, Euler(0, 0, 30)), 1e-3);
}

TEST_F(RagdollTest, AFreedRagdollFallsSettlesOnTheFloorAndCanBeFrozen) {
  Floor();
  Ragdoll ragdoll = Build({0, 0, 0});
  world.Step();
  ragdoll.Free();
  // An impulse of 30 on a mass of 5 changes the chest's speed by 6 along z.
  ragdoll.bodies[1]->AddForce({0, 0, 30}, ForceMode::Impulse);  // the killing shot
  world.StepSeconds(0.5);
  EXPECT_LT(ragdoll.bodies[0]->transform().position().y, 0.95f);  // falling

  world.StepSeconds(4.5);
  EXPECT_LT(ragdoll.bodies[0]->speed(), 0.2f);
  for (Rigidbody* limb : ragdoll.bodies) {
    Vector3 at = limb->transform().position();
    EXPECT_GT(at.y, 0) << limb->object().name << " sank into the floor";
    EXPECT_LT(at.y, 0.6f) << limb->object().name << " did not come down";
  }
  // The joints held: the head is still by the chest.
  float neck = glm::distance(ragdoll.bodies[2]->transform().position(),
                             ragdoll.bodies[1]->transform().position());
  // 0.45 is the head's offset from the chest in Build.
  EXPECT_NEAR(neck, 0.45f, 0.1f);

  std::vector<Vector3> settled;
  for (Rigidbody* limb : ragdoll.bodies) settled.push_back(limb->transform().position());
  ragdoll.Freeze();
  world.StepSeconds(1);
  for (std::size_t i = 0; i < settled.size(); ++i) {
    // Compared exactly, not within a tolerance: a kinematic body that nobody moves must keep its
    // position to the bit.
    EXPECT_EQ(ragdoll.bodies[i]->transform().position(), settled[i]);
  }
  // A frozen corpse no longer blocks shots.
  Vector3 chest = settled[1];
  // The ray starts 2 above the chest and runs 2.05, so it would pass 0.05 beyond the chest's
  // centre if the collider were still on. The mask leaves the floor out.
  EXPECT_FALSE(physics().Raycast(chest + Vector3(0, 2, 0), {0, -1, 0}, 2.05f,
                                 LayerMask::Of({layers::kZombieHitBox})));
}

TEST_F(RagdollTest, RemovingARagdollMidFallLeavesTheWorldWhole) {
  Floor();
  Ragdoll ragdoll = Build({0, 0, 0});
  ragdoll.Free();
  world.StepSeconds(0.3);
  // Removes the whole tree of limbs while they are moving, joints included. The steps after it
  // would trip over a joint that still pointed at a removed body.
  world.scene().Remove(world.scene().Find("zombie")->transform.root().object());
  world.StepSeconds(0.5);
  EXPECT_EQ(world.scene().Find("zombie"), nullptr);
}

}  // namespace
}  // namespace rw::physics_test

namespace rw::physics_test {
namespace {

using JointTest = PhysicsTest;

TEST_F(JointTest, AHingeSwingsOnlyAboutItsAxisAndWithinItsLimits) {
  // A pendulum hung from the world one metre above its centre, pushed sideways.
  Rigidbody& bob = BodyWithBox("bob", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
  auto& hinge = bob.object().AddComponent<HingeJoint>();
  // The pivot is the world point (0, 1, 0), which gives the pendulum an arm of 1.
  hinge.anchor = {0, 1, 0};
  hinge.axis = {0, 0, 1};
  hinge.useLimits = true;
  hinge.minLimit = -20;
  hinge.maxLimit = 20;
  StepPhysics();
  // At a gravity of 9.81 a speed of 3 would lift the bob by 9 / 19.62 = 0.46, a swing of about 57
  // degrees. The limit of 20 is therefore what stops it.
  bob.SetVelocity({3, 0, 0});
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    StepPhysics();
    Vector3 at = bob.transform().position();
    EXPECT_NEAR(glm::distance(at, Vector3(0, 1, 0)), 1, 0.05f);
    EXPECT_NEAR(at.z, 0, 1e-3);
    // The angle from hanging straight down, measured at the pivot: sideways offset against the
    // drop below y 1, turned from radians into degrees.
    widest = std::max(widest, std::abs(std::atan2(at.x, 1 - at.y)) * 57.2958f);
  }
  // The swing has to come near the limit of 20 and may overshoot it by less than 4, as the limit
  // gives a little.
  EXPECT_GT(widest, 15);
  EXPECT_LT(widest, 24);
}

TEST_F(JointTest, AJointLetsGoWhileItsConnectedBodyIsAwayAndHoldsAgainAfter) {
  // Without gravity the limb moves only by the speeds set below, so any holding back is the
  // joint's work.
  physics().SetGravity({0, 0, 0});
  Rigidbody& anchorBody = BodyWithBox("anchor", {0, 0, 0});
  anchorBody.isKinematic = true;
  Rigidbody& limb = BodyWithBox("limb", {0, -1, 0});
  auto& joint = limb.object().AddComponent<CharacterJoint>();
  joint.connectedBody = &anchorBody;
  // Half a unit above the limb's centre, midway between the two bodies.
  joint.anchor = {0, 0.5f, 0};
  StepPhysics();
  // Switches off only the body at the other end; the joint itself stays enabled.
  anchorBody.enabled = false;
  limb.SetVelocity({0, -1, 0});
  StepPhysics(10);
  EXPECT_LT(limb.transform().position().y, -1.1f);  // nothing holds it
  // The limb has drifted away by now. The joint must take this distance as its new rest and not
  // snap the limb back, so the same push as before now moves it by less than 0.05.
  anchorBody.enabled = true;
  limb.SetVelocity({0, -1, 0});
  float before = limb.transform().position().y;
  StepPhysics(20);
  EXPECT_NEAR(limb.transform().position().y, before, 0.05f);  // held at its new rest pose
}

}  // namespace
}  // namespace rw::physics_test
