#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/content.h"
#include "platform/physics.h"
#include "platform/schema/template_pool.h"
#include "support/shipped_yard.h"
#include "zombies/zombie.h"

namespace rw::testing {
namespace {

// Floats written exactly, so that two records match only when every bit does.
std::string Exact(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", double(value));
  return text;
}
std::string Exact(Vector3 v) {
  return Exact(v.x) + " " + Exact(v.y) + " " + Exact(v.z);
}
std::string Exact(Quaternion q) {
  return Exact(q.w) + " " + Exact(q.x) + " " + Exact(q.y) + " " + Exact(q.z);
}

// The path of `at` below the zombie's root, "-" for anything outside it.
std::string PathIn(const SceneObject& root, const Transform* at) {
  if (!at) return "-";
  std::string path;
  for (; at; at = at->parent()) {
    path = at->object().name + (path.empty() ? "" : "/" + path);
    if (&at->object() == &root) return path;
  }
  return "outside " + path;
}

constexpr int kFramesPerTap = 18;  // between FIRE taps: 0.3 s

// What the physics world makes of a walker on the shipped Yard, from its spawn through its
// death by shots from the FIRE stick to its ragdoll's fall, written down line by line.
class WalkerRecord {
 public:
  WalkerRecord(ShippedYard& yard, SceneObject& zombie) : yard_(yard), zombie_(zombie) {}

  void Colliders() {
    for (Collider* collider : zombie_.GetComponentsInChildren<Collider>(true)) {
      const Rigidbody* body = collider->attachedRigidbody();
      const Bounds bounds = collider->bounds();
      Add("collider " + PathIn(zombie_, &collider->transform()) + " on " +
          PathIn(zombie_, body ? &body->transform() : nullptr) + " trigger " +
          std::to_string(collider->isTrigger) + " bounds " + Exact(bounds.center) + " / " +
          Exact(bounds.extents));
    }
  }

  // Rays at every collider from the front, the side and above, for every layer and for
  // the player's shots, and spheres around the zombie's middle.
  void Queries() {
    PhysicsWorld& physics = PhysicsWorld::Of(yard_.world.scene());
    const LayerMask shots = LayerMask::Of({layers::kDefault, layers::kZombieHitBox});
    for (Collider* collider : zombie_.GetComponentsInChildren<Collider>(true)) {
      const Vector3 target = collider->bounds().center;
      for (Vector3 from : {Vector3{0, 0, -3}, Vector3{3, 0.2f, 0}, Vector3{0.1f, 4, 0}}) {
        for (LayerMask mask : {LayerMask::All(), shots}) {
          Hit(physics.Raycast(target + from, -from, 10, mask, QueryTriggers::Collide));
        }
        Hit(physics.SphereCast(target + from, 0.1f, -from, 10, LayerMask::All(),
                               QueryTriggers::Collide));
      }
    }
    for (float radius : {0.3f, 0.8f}) {
      std::vector<std::string> found;
      for (Collider* collider : physics.OverlapSphere(
               zombie_.transform.position() + Vector3{0, 1, 0}, radius, LayerMask::All())) {
        found.push_back(PathIn(zombie_, &collider->transform()));
      }
      std::sort(found.begin(), found.end());
      std::string line = "overlap";
      for (const std::string& path : found) line += " " + path;
      Add(line);
    }
  }

  void Bodies() {
    for (Rigidbody* body : zombie_.GetComponentsInChildren<Rigidbody>(true)) {
      Add("body " + PathIn(zombie_, &body->transform()) + " kinematic " +
          std::to_string(body->isKinematic) + " at " + Exact(body->transform().position()) +
          " turned " + Exact(body->transform().rotation()) + " centre of mass " +
          Exact(body->worldCenterOfMass()) + " moving " + Exact(body->velocity()) + " spinning " +
          Exact(body->angularVelocity()) + " sleeping " + std::to_string(body->IsSleeping()));
    }
  }

  // Taps FIRE until the walker falls (it stands in the line of the player's aim), up to
  // the frame it fell in; the frames that took.
  int ShootDead() {
    const Zombie& zombie = *zombie_.GetComponent<Zombie>();
    int frames = 0;
    for (int tap = 0; tap < 40 && !zombie.dead; ++tap) {
      yard_.input().Tap(0, yard_.Centre("Playing/ShootJoystick"), yard_.now(), 0.05);
      for (int frame = 0; frame < kFramesPerTap && !zombie.dead; ++frame, ++frames) yard_.Step();
    }
    EXPECT_TRUE(zombie.dead) << "the shots did not kill the walker";
    return frames;
  }

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Hit(const std::optional<RaycastHit>& hit) {
    if (!hit) return Add("miss");
    Add("hit " + PathIn(zombie_, &hit->collider->transform()) + " at " + Exact(hit->point) +
        " facing " + Exact(hit->normal) + " after " + Exact(hit->distance));
  }

  ShippedYard& yard_;
  SceneObject& zombie_;
  std::vector<std::string> lines_;
};

struct Walkers {
  explicit Walkers(ShippedYard& yard) : yard(yard), pool(TemplatePool::Of(yard.world.scene())) {
    // The walkers alone: no wave takes part.
    SceneObject* waves = yard.world.scene().FindWithTag("ZombieSpawnerManager");
    EXPECT_NE(waves, nullptr);
    if (waves) waves->SetActive(false);
    ContentResult<TemplateRef> loaded = yard.stage.content.LoadTemplate("zombies/walker");
    EXPECT_TRUE(loaded.ok());
    if (loaded.ok()) walker = loaded.value();
  }

  /// A walker 4 m before the player, facing him; from the pool or built afresh.
  SceneObject* Spawn(bool pooled) {
    yard.world.random().Seed(7);  // every walker draws alike
    const Vector3 at = yard.player().transform.position() + Vector3{0, 0, 4};
    const Quaternion facing = Euler(0, 180, 0);
    SceneObject* spawned = pooled ? pool.Spawn(walker, at, facing)
                                  : Instantiate(yard.world.scene(), walker, at, facing);
    EXPECT_NE(spawned, nullptr);
    return spawned;
  }

  /// Kills the walker with shots from the FIRE stick and waits until its corpse is taken
  /// away, `frames` frames in all.
  void KillAndClearAway(SceneObject& zombie, int frames) {
    const int shooting = WalkerRecord(yard, zombie).ShootDead();
    yard.Step(frames - shooting);
  }

  ShippedYard& yard;
  TemplatePool& pool;
  TemplateRef walker;
};

// Frames from a first walker's spawn to the next one's: enough to shoot it and for its
// corpse to be taken away.
constexpr int kFramesBetweenWalkers = 12 * 60;

// What the world makes of a walker from its spawn to the frame its shots kill it, when
// nothing in it depends on what came before in the world: where its colliders are and to
// which body each belongs, what rays, sphere casts and overlaps meet, and its bodies,
// standing, walking and freed as a ragdoll.
std::vector<std::string> UpToDeath(ShippedYard& yard, SceneObject& zombie) {
  PhysicsWorld& physics = PhysicsWorld::Of(yard.world.scene());
  physics.SyncTransforms();
  WalkerRecord record(yard, zombie);
  record.Colliders();
  record.Queries();
  yard.StepSeconds(0.5);
  record.Colliders();
  record.Queries();
  record.Bodies();
  record.ShootDead();
  physics.SyncTransforms();
  record.Colliders();
  record.Queries();
  record.Bodies();
  return record.lines();
}

// The ragdoll's fall, and what the world makes of the fallen walker.
std::vector<std::string> Fall(ShippedYard& yard, SceneObject& zombie) {
  WalkerRecord record(yard, zombie);
  for (int tenth = 0; tenth < 30; ++tenth) {
    yard.StepSeconds(0.1);
    record.Bodies();
  }
  record.Colliders();
  record.Queries();
  return record.lines();
}

void ExpectSameLines(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "line " << i;
}

// Spawns a walker, kills it and clears it away, then spawns the next one, from the pool or
// built afresh: the killed walker and the next, null where a spawn failed.
std::pair<SceneObject*, SceneObject*> KillOneThenSpawn(Walkers& play, bool pooled) {
  SceneObject* killed = play.Spawn(pooled);
  if (!killed) return {nullptr, nullptr};
  play.KillAndClearAway(*killed, kFramesBetweenWalkers);
  return {killed, play.Spawn(pooled)};
}

// The first walker of a play, and one from the pool in the tree and the physics world's
// leftovers of a walker killed before it, are the same to the world until they die.
TEST(PooledZombiePhysics, AWalkerInTheTreeOfAKilledOneCollidesAndIsHitLikeTheFirst) {
  ShippedYard firstYard;
  firstYard.Step(10);
  Walkers firstPlay(firstYard);
  firstYard.Step(kFramesBetweenWalkers);
  SceneObject* first = firstPlay.Spawn(true);
  ASSERT_NE(first, nullptr);
  const std::vector<std::string> expected = UpToDeath(firstYard, *first);

  ShippedYard yard;
  yard.Step(10);
  Walkers play(yard);
  auto [killed, again] = KillOneThenSpawn(play, true);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again, killed) << "the killed walker's tree was not reused";
  ExpectSameLines(UpToDeath(yard, *again), expected);
}

// After a killed walker, one from the pool in its tree and one built afresh fall alike.
TEST(PooledZombiePhysics, AWalkerInTheTreeOfAKilledOneRagdollsLikeAFreshlyBuiltOne) {
  std::vector<std::string> plays[2];
  for (bool pooled : {true, false}) {
    ShippedYard yard;
    yard.Step(10);
    Walkers play(yard);
    auto [killed, walker] = KillOneThenSpawn(play, pooled);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker == killed, pooled);
    std::vector<std::string>& lines = plays[pooled];
    lines = UpToDeath(yard, *walker);
    const std::vector<std::string> fall = Fall(yard, *walker);
    lines.insert(lines.end(), fall.begin(), fall.end());
  }
  ExpectSameLines(plays[true], plays[false]);
}

}  // namespace
}  // namespace rw::testing
