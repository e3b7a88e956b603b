// Physics costs: ray casts into a level full of zombie-like bodies (against
// Bullet's own rayTest on the same shapes), and a step with ragdolls falling or
// asleep.
//
// Each kind of ray the game casts is timed on its own: shots (the shoot mask,
// 100 m), zombie sight rays (from a zombie's feet toward the player, the
// default mask, 20 m) and the bot's clear-view rays (eye to a zombie's head,
// level geometry only, triggers ignored). For repeatable figures, count
// instructions per ray under callgrind, e.g.
//   valgrind --tool=callgrind --toggle-collect='*RunRays*' ./bench_physics_nav
//     --benchmark_filter='WrapperRaycast/sight'

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"

namespace {

using namespace rw;

// MakeLevel lays out one list of shapes and three lists of rays, which TheLevel keeps for the
// whole process. WrappedLevel and RawLevel turn that list into a scene and a bare Bullet world,
// and RunRays sends the same rays through either one with the filter FilterFor picks, so the two
// sets of timings can be compared. The ragdoll benchmarks use none of this: RagdollField builds
// jointed bodies in a scene of its own, and its physics world is stepped either from the start of
// the fall or after a long settling phase.
constexpr int kZombies = 200;
constexpr int kRays = 10'000;
constexpr float kLevelHalfSize = 40;
constexpr int kWalls = 60;

// One shape of the level, placed once into the scene and once into a raw Bullet
// world.
struct PlacedShape {
  enum Kind { Box, Capsule } kind = Box;
  // For a capsule, x is the radius, y the full height including both round ends, and z is not
  // read.
  Vector3 size{1, 1, 1};  // box size; capsule radius, height
  Vector3 position{0, 0, 0};
  int layer = 0;
  bool trigger = false;
  // Numbers must first appear in the list as 0, 1, 2 and so on without gaps, because WrappedLevel
  // appends a body for each new number and then uses the number as an index.
  int body = -1;  // shapes with the same body number move together; -1: static
};

// kRayKinds must stay last: it is the number of kinds and sizes the name and ray arrays. The names
// below follow the same order.
enum RayKind { kShot, kSight, kClearView, kRayKinds };
constexpr const char* kRayKindNames[kRayKinds] = {"shot", "sight", "clear_view"};

struct CastRay {
  Vector3 origin{0, 0, 0};
  // Not unit length: MakeLevel stores the plain difference between two points. The reach of the
  // ray comes from distance alone.
  Vector3 direction{0, 0, 1};
  float distance = 100;
};

struct Level {
  std::vector<PlacedShape> shapes;
  std::vector<CastRay> rays[kRayKinds];
};

// A zombie: a capsule on a kinematic root, a shot detector, ten limb hit boxes
// each on its own kinematic body.
void AddZombie(Level& level, Vector3 at, int& nextBody) {
  // Each zombie takes eleven numbers, one for the root and one per limb: the first gets 0 to 10,
  // the second starts at 11. The capsule and the detector share the root.
  int root = nextBody++;
  level.shapes.push_back({PlacedShape::Capsule,
                          {0.3f, 1.8f, 0},
                          at + Vector3(0, 0.9f, 0),
                          layers::kZombieBody,
                          false,
                          root});
  level.shapes.push_back({PlacedShape::Box,
                          {0.8f, 1.8f, 0.8f},
                          at + Vector3(0, 0.9f, 0),
                          layers::kShootDetector,
                          true,
                          root});
  const Vector3 limbs[10] = {{0, 1.0f, 0},     {0, 1.35f, 0},    {0, 1.7f, 0},    {-0.3f, 1.4f, 0},
                             {0.3f, 1.4f, 0},  {-0.3f, 1.1f, 0}, {0.3f, 1.1f, 0}, {-0.12f, 0.7f, 0},
                             {0.12f, 0.7f, 0}, {0, 0.25f, 0}};
  for (const Vector3& limb : limbs) {
    level.shapes.push_back(
        {PlacedShape::Box, {0.2f, 0.3f, 0.2f}, at + limb, layers::kZombieHitBox, true, nextBody++});
  }
}

// One seeded Random feeds every placement in turn, so adding, removing or reordering a draw
// changes everything generated after it, and timings from before and after are no longer for the
// same level. The list ends up with 2,461 shapes: the ground, 60 walls and 12 for each of 200
// zombies.
Level MakeLevel() {
  Level level;
  Random random(7);
  // The box is 1 m thick and centred at -0.5, which puts its top at y = 0, where the walls and the
  // zombies stand.
  level.shapes.push_back(
      {PlacedShape::Box, {2 * kLevelHalfSize, 1, 2 * kLevelHalfSize}, {0, -0.5f, 0}});
  for (int i = 0; i < kWalls; ++i) {
    Vector3 at(random.Range(-kLevelHalfSize, kLevelHalfSize), 1.5f,
               random.Range(-kLevelHalfSize, kLevelHalfSize));
    bool alongX = random.Range(0, 2) == 0;
    level.shapes.push_back(
        {PlacedShape::Box, alongX ? Vector3(6, 3, 0.3f) : Vector3(0.3f, 3, 6), at});
  }
  int nextBody = 0;
  std::vector<Vector3> zombies;
  for (int i = 0; i < kZombies; ++i) {
    Vector3 at(random.Range(-kLevelHalfSize, kLevelHalfSize), 0,
               random.Range(-kLevelHalfSize, kLevelHalfSize));
    zombies.push_back(at);
    AddZombie(level, at, nextBody);
  }
  auto anywhere = [&](float height) {
    return Vector3(random.Range(-kLevelHalfSize, kLevelHalfSize), height,
                   random.Range(-kLevelHalfSize, kLevelHalfSize));
  };
  // The drawn number is used directly as an index, so this relies on the integer Range leaving out
  // its upper bound.
  auto anyZombie = [&] { return zombies[std::size_t(random.Range(0, kZombies))]; };
  for (int i = 0; i < kRays; ++i) {
    // From head height toward a zombie's chest, slightly spread.
    const Vector3 from = anywhere(1.6f);
    const Vector3 chest =
        anyZombie() + Vector3(random.Range(-0.3f, 0.3f), random.Range(0.8f, 1.6f), 0);
    // The reach is 100 m whatever the distance to the chest, so a shot that misses the limb boxes
    // carries on behind the zombie.
    level.rays[kShot].push_back({from, chest - from, 100});
    // From inside a zombie's own capsule toward a player somewhere near.
    const Vector3 feet = anyZombie();
    // The offset is up to 15 m on each axis, so in the far corners the player is about 21 m away
    // and the 20 m ray stops short.
    const Vector3 player =
        feet + Vector3(random.Range(-15.0f, 15.0f), 1, random.Range(-15.0f, 15.0f));
    level.rays[kSight].push_back({feet, player - feet, 20});
    // Up to just short of a zombie's head.
    const Vector3 eye = anywhere(1.6f);
    const Vector3 head = anyZombie() + Vector3(0, 1.7f, 0);
    level.rays[kClearView].push_back({eye, head - eye, glm::length(head - eye) - 0.4f});
  }
  return level;
}

// Built on the first call and then shared by reference, so both worlds and all ray loops see the
// same shapes and rays.
const Level& TheLevel() {
  static const Level level = MakeLevel();
  return level;
}

// The level as scene objects with the wrapper's components.
struct WrappedLevel {
  Scene scene;
  PhysicsWorld* physics = nullptr;

  WrappedLevel() {
    physics = &PhysicsWorld::Of(scene);
    std::vector<SceneObject*> bodies;
    for (const PlacedShape& placed : TheLevel().shapes) {
      SceneObject* parent = nullptr;
      if (placed.body >= 0) {
        // A number not seen before opens a new body at the position and on the layer of its first
        // shape. For a zombie's root that is the capsule, which AddZombie adds before the
        // detector.
        if (std::size_t(placed.body) >= bodies.size()) {
          SceneObject& object = scene.CreateObject("body");
          object.transform.localPosition = placed.position;
          object.SetLayer(placed.layer);
          // Kinematic bodies are not moved by gravity or contacts, so the zombies stay where the
          // rays were aimed during the steps below.
          object.AddComponent<Rigidbody>().isKinematic = true;
          bodies.push_back(&object);
        }
        parent = bodies[std::size_t(placed.body)];
      }
      // The object stays dormant until its layer, position, size and trigger flag are set, so it
      // wakes with its collider complete.
      SceneObject& object =
          scene.CreateDormantObject("shape", parent ? &parent->transform : nullptr);
      object.SetLayer(placed.layer);
      // Positions in the list are in world space. Under a parent that already stands there,
      // writing one as a local position would add the offset twice.
      if (parent) {
        object.transform.SetPosition(placed.position);
      } else {
        object.transform.localPosition = placed.position;
      }
      Collider* collider;
      if (placed.kind == PlacedShape::Box) {
        auto& box = object.AddComponent<BoxCollider>();
        box.size = placed.size;
        collider = &box;
      } else {
        auto& capsule = object.AddComponent<CapsuleCollider>();
        capsule.radius = placed.size.x;
        capsule.height = placed.size.y;
        collider = &capsule;
      }
      collider->isTrigger = placed.trigger;
      scene.Awaken(object);
    }
    // A level that has been running a while: idle bodies sleep and the
    // broadphase has settled its trees.
    for (int i = 0; i < 250; ++i) physics->StepPhysics(0.02f);
  }
};

// The same shapes straight in Bullet: one collision object per shape, triggers
// without contact response, filter group = the layer's bit.
struct RawLevel {
  // The world keeps pointers to the configuration, dispatcher and broadphase, so they are
  // declared, and therefore constructed, before it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  // Bullet does not take ownership of shapes or objects. Holding each through a unique_ptr keeps
  // its address fixed while the vectors grow.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  RawLevel() {
    for (const PlacedShape& placed : TheLevel().shapes) {
      if (placed.kind == PlacedShape::Box) {
        // Bullet boxes take half extents: a 6 x 3 x 0.3 wall becomes 3, 1.5, 0.15.
        shapes.push_back(std::make_unique<btBoxShape>(
            btVector3(placed.size.x, placed.size.y, placed.size.z) * 0.5f));
      } else {
        // Bullet's capsule height covers only the cylinder between the round ends, so a zombie of
        // radius 0.3 and height 1.8 passes 1.2.
        shapes.push_back(
            std::make_unique<btCapsuleShape>(placed.size.x, placed.size.y - 2 * placed.size.x));
      }
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shapes.back().get());
      object->setWorldTransform(
          btTransform(btQuaternion::getIdentity(),
                      btVector3(placed.position.x, placed.position.y, placed.position.z)));
      if (placed.trigger) object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // The mask of -1 accepts every group, so the object never refuses a ray and the ray's own
      // mask decides.
      world.addCollisionObject(object.get(), int(1u << placed.layer), -1);
      objects.push_back(std::move(object));
    }
    // As many rounds as WrappedLevel has steps, giving the broadphase's tree the same number of
    // chances to be rearranged before rays are timed.
    for (int i = 0; i < 250; ++i) world.performDiscreteCollisionDetection();
  }

  // The nearest hit as ClosestRayResultCallback finds it, skipping triggers
  // when asked.
  struct Closest final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    // The layer test runs first. Only for shapes that pass it is the contact response flag,
    // cleared for triggers in the constructor, looked up.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return withTriggers || object->hasContactResponse();
    }
    bool withTriggers = true;
  };

  bool Cast(const CastRay& ray, LayerMask mask, QueryTriggers triggers) {
    btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
    // Normalizing first makes distance the true length: direction (3, 0, 4) with distance 20
    // reaches (12, 0, 16).
    Vector3 reach = glm::normalize(ray.direction) * ray.distance;
    btVector3 to = from + btVector3(reach.x, reach.y, reach.z);
    Closest callback(from, to);
    callback.m_collisionFilterMask = int(mask.bits);
    callback.withTriggers = triggers == QueryTriggers::Collide;
    world.rayTest(from, to, callback);
    return callback.hasHit();
  }
};

// Shots pass through the body capsules and detector boxes, whose layers are not listed here, and
// can stop at limb boxes or the level.
const LayerMask kShootMask = LayerMask::Of({layers::kDefault, layers::kZombieHitBox});

struct RayFilter {
  LayerMask mask;
  QueryTriggers triggers;
};

RayFilter FilterFor(RayKind kind) {
  switch (kind) {
    case kShot:
      // The limb boxes are triggers, so ignoring triggers here would let every shot pass through
      // the zombies.
      return {kShootMask, QueryTriggers::Collide};
    case kSight:
      return {LayerMask::DefaultRaycast(), QueryTriggers::Collide};
    case kClearView:
    // Listed only so that the switch names every enumerator. It shares the clear-view filter
    // returned below.
    case kRayKinds:
      break;
  }
  return {LayerMask::Of({layers::kDefault}), QueryTriggers::Ignore};
}

// Kept out of line so that the function keeps a symbol of its own, which the callgrind pattern in
// the header needs to match. The caster is a template parameter, so no std::function call is added
// to each ray.
template <class Cast>
[[gnu::noinline]] void RunRays(benchmark::State& state, Cast cast) {
  const auto kind = static_cast<RayKind>(state.range(0));
  const auto& rays = TheLevel().rays[kind];
  const RayFilter filter = FilterFor(kind);
  state.SetLabel(kRayKindNames[kind]);
  std::vector<double> each;
  each.reserve(rays.size());
  std::int64_t hits = 0;
  for (auto _ : state) {
    // Emptied on every pass, so the median describes the last pass only, while hits adds up over
    // all of them. The reserved capacity stays, so no pass allocates here.
    each.clear();
    for (const CastRay& ray : rays) {
      // The clock is read twice per ray, and that cost is part of the benchmark's total time for
      // both worlds alike.
      auto start = std::chrono::steady_clock::now();
      bool hit = cast(ray, filter);
      each.push_back(
          std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
              .count());
      hits += hit;
    }
  }
  // Only the middle element has to be in place, so a full sort is not needed. With 10,000 rays it
  // is index 5,000, the upper of the two middle values.
  std::nth_element(each.begin(), each.begin() + std::ptrdiff_t(each.size() / 2), each.end());
  state.counters["median_ns"] = each[each.size() / 2];
  state.counters["hit_fraction"] =
      double(hits) / double(state.iterations() * std::int64_t(rays.size()));
  state.SetItemsProcessed(state.iterations() * std::int64_t(rays.size()));
}

void RayKinds(benchmark::internal::Benchmark* bench) {
  // DenseRange includes its upper end, hence the minus one: the arguments are 0, 1 and 2.
  bench->ArgName("kind")->DenseRange(0, kRayKinds - 1)->Unit(benchmark::kMillisecond);
}

void BM_WrapperRaycast(benchmark::State& state) {
  // Static because the library may call this function several times for each ray kind. The level
  // is built and settled once, before the first timed loop.
  static WrappedLevel level;
  RunRays(state, [&](const CastRay& ray, RayFilter filter) {
    return level.physics
        ->Raycast(ray.origin, ray.direction, ray.distance, filter.mask, filter.triggers)
        .has_value();
  });
}
BENCHMARK(BM_WrapperRaycast)->Apply(RayKinds);

void BM_RawBulletRayTest(benchmark::State& state) {
  static RawLevel level;
  RunRays(state, [&](const CastRay& ray, RayFilter filter) {
    return level.Cast(ray, filter.mask, filter.triggers);
  });
}
BENCHMARK(BM_RawBulletRayTest)->Apply(RayKinds);

// ---- ragdolls ----

constexpr int kRagdolls = 50;
constexpr float kStep = 0.02f;

// The scene is declared before physics because physics is initialized from it. Ragdolls stand in
// rows of ten, 3 m apart: number 23 is at x = 9, z = 6.
struct RagdollField {
  Scene scene;
  PhysicsWorld* physics = &PhysicsWorld::Of(scene);
  std::vector<Rigidbody*> bodies;

  RagdollField() {
    SceneObject& floor = scene.CreateObject("floor");
    floor.transform.localPosition = {0, -0.5f, 0};
    floor.AddComponent<BoxCollider>().size = {200, 1, 200};
    for (int i = 0; i < kRagdolls; ++i)
      AddRagdoll(Vector3(float(i % 10) * 3, 0, float(i / 10) * 3));
  }

  // The position is relative to the parent, or to the world when parent is null. Every limb is
  // recorded in bodies, which Sleeping counts over.
  Rigidbody& Limb(SceneObject* parent, Vector3 local, Vector3 size) {
    SceneObject& limb = scene.CreateObject("limb", parent ? &parent->transform : nullptr);
    limb.SetLayer(layers::kZombieHitBox);
    limb.transform.localPosition = local;
    auto& body = limb.AddComponent<Rigidbody>();
    body.mass = 5;
    limb.AddComponent<BoxCollider>().size = size;
    bodies.push_back(&body);
    return body;
  }

  void AddRagdoll(Vector3 at) {
    // The legs are centred at 1 - 0.5 = 0.5 m and are 0.8 m long, so the figure starts with its
    // feet 0.1 m above the floor.
    Rigidbody& pelvis = Limb(nullptr, at + Vector3(0, 1, 0), {0.4f, 0.2f, 0.2f});
    Rigidbody& chest = Limb(&pelvis.object(), {0, 0.4f, 0}, {0.4f, 0.5f, 0.2f});
    Rigidbody& head = Limb(&chest.object(), {0, 0.45f, 0}, {0.2f, 0.25f, 0.2f});
    Rigidbody& left = Limb(&pelvis.object(), {-0.1f, -0.5f, 0}, {0.15f, 0.8f, 0.15f});
    Rigidbody& right = Limb(&pelvis.object(), {0.1f, -0.5f, 0}, {0.15f, 0.8f, 0.15f});
    auto tie = [](Rigidbody& limb, Rigidbody& to, Vector3 anchor) -> Joint& {
      auto& joint = limb.object().AddComponent<CharacterJoint>();
      joint.connectedBody = &to;
      // Anchors are in the limb's own space. A leg's centre is 0.5 below the pelvis and its anchor
      // 0.4 up, so it hangs from 0.1 below the pelvis centre, which is the underside of that box.
      joint.anchor = anchor;
      joint.axis = {0, 1, 0};
      return joint;
    };
    tie(chest, pelvis, {0, -0.25f, 0});
    tie(head, chest, {0, -0.15f, 0});
    tie(left, pelvis, {0, 0.4f, 0});
    tie(right, pelvis, {0, 0.4f, 0});
    // On a mass of 5 this impulse amounts to 6 m/s along z before the joints spread it, enough to
    // push the figure off balance.
    chest.AddForce({0, 0, 30}, ForceMode::Impulse);
  }

  int Sleeping() const {
    int count = 0;
    for (Rigidbody* body : bodies) count += body->IsSleeping();
    return count;
  }
};

// At 0.02 s a step, one run covers two simulated seconds.
constexpr int kStepsPerRun = 100;

void BM_StepSettlingRagdolls(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto field = std::make_unique<RagdollField>();
    state.ResumeTiming();
    for (int i = 0; i < kStepsPerRun; ++i) field->physics->StepPhysics(kStep);
    state.PauseTiming();
    // Destroyed by hand while timing is paused. Left to the end of the scope, the teardown of 250
    // bodies would be timed.
    field.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerRun);
}
BENCHMARK(BM_StepSettlingRagdolls)->Unit(benchmark::kMillisecond);

void BM_StepSleepingRagdolls(benchmark::State& state) {
  RagdollField field;
  // Gives the bodies up to 20 simulated seconds to come to rest and stops early once all are
  // asleep. The limit keeps a restless body from looping forever.
  for (int i = 0; i < 1000 && field.Sleeping() < int(field.bodies.size()); ++i) {
    field.physics->StepPhysics(kStep);
  }
  for (auto _ : state) {
    for (int i = 0; i < kStepsPerRun; ++i) field.physics->StepPhysics(kStep);
  }
  // Measured after the timed steps: a value below 1 means that awake bodies are part of the
  // reported time.
  state.counters["asleep"] = double(field.Sleeping()) / double(field.bodies.size());
  state.SetItemsProcessed(state.iterations() * kStepsPerRun);
}
BENCHMARK(BM_StepSleepingRagdolls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
