#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/schema/template_pool.h"
#include "support/shipped_yard.h"
#include "zombies/zombie.h"

namespace rw::testing {
namespace {

void Collect(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (SceneObject* child : root.transform.children()) Collect(*child, out);
}

/// One frame of a zombie as its animator left it: the state it plays, the gait it was
/// given, and every object's local pose; and its health.
struct Pose {
  std::string state;
  std::string next;
  float normalizedTime = 0;
  int gait = 0;
  int health = 0;
  std::vector<float> locals;

  bool operator==(const Pose&) const = default;
};

Pose PoseOf(SceneObject& zombie) {
  Pose pose;
  const Zombie& logic = *zombie.GetComponent<Zombie>();
  pose.health = logic.health;
  const Animator* animator = logic.zombieAnimator.get();
  pose.state = animator->currentStateName();
  pose.next = animator->nextStateName();
  pose.normalizedTime = animator->normalizedTime();
  pose.gait = animator->GetInteger("Speed");
  std::vector<SceneObject*> tree;
  Collect(zombie, tree);
  for (const SceneObject* object : tree) {
    const Transform& at = object->transform;
    for (float value :
         {at.localPosition.x, at.localPosition.y, at.localPosition.z, at.localRotation.w,
          at.localRotation.x, at.localRotation.y, at.localRotation.z, at.localScale.x}) {
      pose.locals.push_back(value);
    }
  }
  return pose;
}

enum class Build { kReused, kFresh };

// The shipped Yard without its waves: a walker from the pool is shot dead from the FIRE
// stick and its corpse taken away, so its tree parks. A walker then comes either in that
// tree or in one built anew, in the same world otherwise; what it plays is recorded.
std::vector<Pose> WalkerAfterAKill(Build build, std::vector<std::string>& statesPlayed) {
  ShippedYard yard;
  Scene& scene = yard.world.scene();
  SceneObject* waves = scene.FindWithTag("ZombieSpawnerManager");
  if (!waves) {
    ADD_FAILURE() << "the Yard has no wave manager";
    return {};
  }
  waves->SetActive(false);
  yard.Step(10);
  ContentResult<TemplateRef> walker = yard.stage.content.LoadTemplate("zombies/walker");
  if (!walker.ok()) {
    ADD_FAILURE() << walker.error().message;
    return {};
  }
  TemplatePool& pool = TemplatePool::Of(scene);
  const Vector3 ahead = yard.player().transform.position() + Vector3{0, 0, 4};
  const Quaternion facing = Euler(0, 180, 0);

  SceneObject* first = pool.Spawn(walker.value(), ahead, facing);
  const Ref<SceneObject> firstRef(first);
  PhysicsWorld::Of(scene).SyncTransforms();
  yard.Step();
  // It walks up and is in its blow when the shots bring it down.
  const Zombie& victim = *first->GetComponent<Zombie>();
  for (int frame = 0; frame < 600 && !victim.zombieAnimator->IsInState("Attack"); ++frame) {
    yard.Step();
  }
  if (!victim.zombieAnimator->IsInState("Attack")) {
    ADD_FAILURE() << "the walker never came to blows";
    return {};
  }
  for (int shot = 0; shot < 40 && !victim.dead; ++shot) {
    yard.input().Tap(0, yard.Centre("Playing/ShootJoystick"), yard.now(), 0.05);
    yard.StepSeconds(0.25);
  }
  if (!victim.dead) {
    ADD_FAILURE() << "forty shots from the FIRE stick left the walker standing";
    return {};
  }
  const std::size_t parked = pool.ParkedCount(walker.value());
  yard.StepSeconds(12);
  if (firstRef || pool.ParkedCount(walker.value()) != parked + 1) {
    ADD_FAILURE() << "the dead walker's tree did not park";
    return {};
  }

  SceneObject* next = build == Build::kReused ? pool.Spawn(walker.value(), ahead, facing)
                                              : Instantiate(scene, walker.value(), ahead, facing);
  if (build == Build::kReused) {
    EXPECT_EQ(next, first) << "the parked tree was not reused";
  }
  const Ref<SceneObject> nextRef(next);
  std::vector<Pose> poses;
  // It walks up to the player and comes to blows; a shot halfway hurts it.
  constexpr int kFrames = 300, kShotAt = 150;
  for (int frame = 0; frame < kFrames && nextRef; ++frame) {
    if (frame == kShotAt) {
      yard.input().Tap(0, yard.Centre("Playing/ShootJoystick"), yard.now(), 0.05);
    }
    yard.Step();
    poses.push_back(PoseOf(*next));
    if (statesPlayed.empty() || statesPlayed.back() != poses.back().state) {
      statesPlayed.push_back(poses.back().state);
    }
  }
  return poses;
}

TEST(PooledZombieAnimation, AWalkerInAKilledOnesTreeAnimatesFrameByFrameAsAFreshOne) {
  std::vector<std::string> reusedStates, freshStates;
  const std::vector<Pose> reused = WalkerAfterAKill(Build::kReused, reusedStates);
  const std::vector<Pose> fresh = WalkerAfterAKill(Build::kFresh, freshStates);
  ASSERT_EQ(reused.size(), 300u);
  ASSERT_EQ(fresh.size(), reused.size());
  EXPECT_EQ(freshStates, (std::vector<std::string>{"Idle", "Run", "Attack"}));
  EXPECT_LT(fresh.back().health, fresh.front().health) << "the shot missed";
  EXPECT_EQ(reusedStates, freshStates);
  for (std::size_t frame = 0; frame < fresh.size(); ++frame) {
    ASSERT_EQ(reused[frame], fresh[frame])
        << "frame " << frame << ": " << reused[frame].state << " at "
        << reused[frame].normalizedTime << " against " << fresh[frame].state << " at "
        << fresh[frame].normalizedTime;
  }
}

}  // namespace
}  // namespace rw::testing
