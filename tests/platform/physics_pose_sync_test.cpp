#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "physics_fixture.h"
#include "platform/content.h"
#include "support/zombie_arena.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

// Queries see the poses of the last step (or SyncTransforms), however far things have
// moved since: the world may place a shape only when a query reaches it, but always where
// the last sync found it.

struct Move {
  const char* name;
  Vector3 offset;  // each move, in metres
};
// Within the room a loose tree leaf leaves a shape, and well beyond it.
constexpr Move kMoves[] = {{"a step", {0.04f, 0, 0}}, {"a jump", {3, 0, 0}}};

// The x where a ray along -x at the given height and depth enters the first collider on
// `layer`, and that collider; none when it misses.
std::optional<RaycastHit> FromTheRight(const PhysicsWorld& physics, float height, float z,
                                       int layer) {
  return physics.Raycast({20, height, z}, {-1, 0, 0}, 40, LayerMask::Of({layer}));
}

TEST(PoseSyncTest, AMovedWalkersHitBoxesAnswerRaysWhereTheLastSyncPutThem) {
  for (const Move& move : kMoves) {
    SCOPED_TRACE(move.name);
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    testing::World world;
    testing::ZombieArena arena(world);
    ContentLibrary content(registry);
    auto walkerTemplate = content.LoadTemplate("zombies/walker");
    ASSERT_TRUE(walkerTemplate.ok()) << walkerTemplate.error().message;
    SceneObject& walker =
        *Instantiate(world.scene(), walkerTemplate.value(), {0, 0, 0}, Quaternion(1, 0, 0, 0));
    PhysicsWorld& physics = PhysicsWorld::Of(world.scene());
    physics.SyncTransforms();
    Transform& head = *walker.GetComponent<Zombie>()->zombieHead;
    const Vector3 headAt = head.position();

    auto headFace = [&]() -> std::optional<float> {
      auto hit = FromTheRight(physics, headAt.y, headAt.z, layers::kZombieHitBox);
      if (!hit || &hit->collider->object() != &head.object()) return std::nullopt;
      return hit->point.x;
    };
    const std::optional<float> startFace = headFace();
    ASSERT_TRUE(startFace);

    // Synced after each of two moves, then moved again without a step.
    for (int synced = 0; synced < 2; ++synced) {
      walker.transform.localPosition += move.offset;
      physics.SyncTransforms();
    }
    walker.transform.localPosition += move.offset;
    const std::optional<float> syncedFace = headFace();
    ASSERT_TRUE(syncedFace);
    EXPECT_NEAR(*syncedFace, *startFace + 2 * move.offset.x, 1e-4f);

    // The shot detector on a child of the root follows the same way.
    const Vector3 detectorAt = walker.transform.Find("ShootDetector")->position();
    auto detector = FromTheRight(physics, detectorAt.y, detectorAt.z, layers::kShootDetector);
    ASSERT_TRUE(detector);
    EXPECT_EQ(&detector->collider->object(), &walker.transform.Find("ShootDetector")->object());

    physics.SyncTransforms();
    const std::optional<float> movedFace = headFace();
    ASSERT_TRUE(movedFace);
    EXPECT_NEAR(*movedFace, *startFace + 3 * move.offset.x, 1e-4f);
    auto movedDetector = FromTheRight(physics, detectorAt.y, detectorAt.z, layers::kShootDetector);
    ASSERT_TRUE(movedDetector);
    EXPECT_NEAR(movedDetector->point.x, detector->point.x + move.offset.x, 1e-4f);
  }
}

TEST(PoseSyncTest, AChasingWalkersSwingingHitBoxesAreWhereItsLimbsWereAtEachSync) {
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  testing::World world;
  testing::ZombieArena arena(world);
  arena.PlacePlayer({0, 1, 8});
  ContentLibrary content(registry);
  auto walkerTemplate = content.LoadTemplate("zombies/walker");
  ASSERT_TRUE(walkerTemplate.ok()) << walkerTemplate.error().message;
  SceneObject& walker =
      *Instantiate(world.scene(), walkerTemplate.value(), {0, 0, -8}, Quaternion(1, 0, 0, 0));
  walker.GetComponent<Zombie>()->Angry();
  PhysicsWorld& physics = PhysicsWorld::Of(world.scene());
  std::vector<BoxCollider*> hitBoxes;
  for (Collider* collider : walker.GetComponentsInChildren<Collider>()) {
    auto* box = dynamic_cast<BoxCollider*>(collider);
    if (box && box->isTrigger && box->object().layer() == layers::kZombieHitBox) {
      hitBoxes.push_back(box);
    }
  }
  ASSERT_GE(hitBoxes.size(), 7u);

  constexpr int kFresh = 4;
  const Vector3 start = walker.transform.position();
  for (int frame = 0; frame < 90; ++frame) {
    world.Step();
    physics.SyncTransforms();
    // Each hit box against a box attached afresh where its limb stands now, both rayed
    // from above and from the side.
    for (BoxCollider* box : hitBoxes) {
      SCOPED_TRACE(box->object().name + " at frame " + std::to_string(frame));
      const Transform& limb = box->transform();
      SceneObject& fresh = world.Create("fresh");
      fresh.SetLayer(kFresh);
      fresh.transform.localPosition = limb.position();
      fresh.transform.localRotation = limb.rotation();
      fresh.transform.localScale = limb.lossyScale();
      auto& copy = fresh.AddComponent<BoxCollider>();
      copy.center = box->center;
      copy.size = box->size;
      physics.SyncTransforms();
      // Through the middle and near each corner, where a leaf left behind shows first.
      std::vector<Vector3> targets{limb.TransformPoint(box->center)};
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 side((corner & 1) ? 0.45f : -0.45f, (corner & 2) ? 0.45f : -0.45f,
                           (corner & 4) ? 0.45f : -0.45f);
        targets.push_back(limb.TransformPoint(box->center + side * box->size));
      }
      for (Vector3 target : targets) {
        for (Vector3 direction : {Vector3(0, -1, 0), Vector3(-1, 0, 0)}) {
          const Vector3 from = target - 5.0f * direction;
          auto expected = physics.Raycast(from, direction, 10, LayerMask::Of({kFresh}));
          ASSERT_TRUE(expected);
          bool found = false;
          for (const RaycastHit& hit :
               physics.RaycastAll(from, direction, 10, LayerMask::Of({layers::kZombieHitBox}))) {
            if (hit.collider != box) continue;
            found = true;
            EXPECT_LT(glm::distance(hit.point, expected->point), 1e-5f);
          }
          EXPECT_TRUE(found);
        }
      }
      fresh.SetActive(false);  // out of the world now; removed at the frame's end
      world.scene().Remove(fresh);
    }
  }
  EXPECT_GT(glm::distance(walker.transform.position(), start), 1.0f);  // it walked
}

class ChildColliderTest : public physics_test::PhysicsTest {};

// A trigger that hears its events sits in Bullet's broadphase, one nobody hears in the
// world's own tree; both, and a solid, ride on a parent without a body.
// Makes its object's triggers heard.
class Listener final : public Component {
 public:
  void OnTriggerEnter(Collider&) override {}
};

TEST_F(ChildColliderTest, ChildCollidersFollowAMovedOrTurnedParentAtTheNextSync) {
  struct Case {
    const char* name;
    bool trigger;
    bool heard;
  };
  for (const Case& kind : {Case{"solid", false, false}, Case{"quiet trigger", true, false},
                           Case{"heard trigger", true, true}}) {
    // Near the origin, and where a float's rounding is a few tenths of a millimetre.
    for (float away : {0.0f, 3000.0f}) {
      for (const Move& move : kMoves) {
        SCOPED_TRACE(std::string(kind.name) + ", " + move.name + ", " + std::to_string(away));
        const float tolerance = away > 0 ? 2e-3f : 1e-4f;
        SceneObject& parent = world.Create("parent");
        parent.transform.localPosition = {away, 1, 0};
        SceneObject& child = world.Create("child", &parent);
        child.transform.localPosition = {0, 0, 2};  // 2 m in front of the parent
        if (kind.heard) child.AddComponent<Listener>();
        auto& box = child.AddComponent<BoxCollider>();
        box.size = {0.5f, 0.5f, 0.5f};
        box.isTrigger = kind.trigger;
        physics().SyncTransforms();

        auto faceAt = [&](float z) -> std::optional<float> {
          auto hit = physics().Raycast({away + 20, 1, z}, {-1, 0, 0}, 40);
          if (!hit || hit->collider != &box) return std::nullopt;
          return hit->point.x - away;
        };
        ASSERT_TRUE(faceAt(2));
        EXPECT_NEAR(*faceAt(2), 0.25f, tolerance);

        for (int synced = 0; synced < 2; ++synced) {
          parent.transform.localPosition += move.offset;
          physics().SyncTransforms();
        }
        parent.transform.localPosition += move.offset;
        ASSERT_TRUE(faceAt(2));
        EXPECT_NEAR(*faceAt(2), 0.25f + 2 * move.offset.x, tolerance);

        // A half turn about y swings the child from 2 m in front to 2 m behind.
        parent.transform.localRotation = AngleAxis(180, kUp);
        physics().SyncTransforms();
        EXPECT_FALSE(faceAt(2));
        ASSERT_TRUE(faceAt(-2));
        EXPECT_NEAR(*faceAt(-2), 0.25f + 3 * move.offset.x, tolerance);
        world.scene().Remove(parent);
        world.Step();
      }
    }
  }
}

// A quiet trigger whose shape lies far from its object's origin: its reach ball never fits
// its tree leaf, so small moves are told from those that leave the leaf by the turned
// bounds of the shape. Each sync must still put the shape exactly where a collider
// placed afresh at the same pose stands.
struct Offshoot {
  const char* name;
  ColliderShape shape;
  bool onBody;  // a kinematic body on the object, as on a zombie's limb
};

Collider& AddOffshoot(SceneObject& object, ColliderShape shape) {
  // Each runs 3 m along z, from 0.5 m to 3.5 m in front of its object.
  const Vector3 center{0, 0.1f, 2};
  switch (shape) {
    case ColliderShape::Sphere: {
      auto& sphere = object.AddComponent<SphereCollider>();
      sphere.center = center;
      sphere.radius = 0.3f;
      return sphere;
    }
    case ColliderShape::Capsule: {
      auto& capsule = object.AddComponent<CapsuleCollider>();
      capsule.center = center;
      capsule.radius = 0.2f;
      capsule.height = 3;
      capsule.direction = CapsuleDirection::Z;
      return capsule;
    }
    default: {
      auto& box = object.AddComponent<BoxCollider>();
      box.center = center;
      box.size = {0.2f, 0.3f, 3};
      return box;
    }
  }
}

TEST_F(ChildColliderTest, OffCentreQuietTriggersStayExactlyWhereEachSyncPutsThem) {
  constexpr int kMoving = 4, kFresh = 5;
  for (const Offshoot& kind : {Offshoot{"box", ColliderShape::Box, false},
                               Offshoot{"box on a body", ColliderShape::Box, true},
                               Offshoot{"sphere", ColliderShape::Sphere, false},
                               Offshoot{"capsule", ColliderShape::Capsule, false}}) {
    SCOPED_TRACE(kind.name);
    SceneObject& parent = world.Create("parent");
    parent.transform.localPosition = {0, 1, 0};
    SceneObject& limb = world.Create("limb", &parent);
    limb.SetLayer(kMoving);
    limb.transform.localRotation = AngleAxis(10, kUp);
    if (kind.onBody) limb.AddComponent<Rigidbody>().isKinematic = true;
    Collider& moving = AddOffshoot(limb, kind.shape);
    moving.isTrigger = true;
    physics().SyncTransforms();

    // Steps of a walk, turns, and a jump, each synced; between them rays along the shape
    // meet it where a collider attached at the synced pose meets them.
    std::vector<std::function<void()>> moves;
    for (int i = 0; i < 12; ++i) {
      moves.push_back([&] { parent.transform.localPosition.x += 0.04f; });
    }
    for (int i = 0; i < 12; ++i) {
      moves.push_back([&] { parent.transform.localRotation *= AngleAxis(2.5f, kUp); });
    }
    moves.push_back([&] { limb.transform.localRotation *= AngleAxis(-20, kRight); });
    moves.push_back([&] { parent.transform.localPosition += Vector3(3, 0, -1); });
    for (std::size_t step = 0; step < moves.size(); ++step) {
      SCOPED_TRACE("move " + std::to_string(step));
      moves[step]();
      const Vector3 at = limb.transform.position();
      const Quaternion turned = limb.transform.rotation();
      SceneObject& fresh = world.Create("fresh");
      fresh.SetLayer(kFresh);
      fresh.transform.localPosition = at;
      fresh.transform.localRotation = turned;
      AddOffshoot(fresh, kind.shape);
      physics().SyncTransforms();
      // Moving it after the sync leaves the rays where the sync put it.
      parent.transform.localPosition.y += 5;

      for (float along : {0.6f, 1.2f, 2.0f, 2.8f, 3.4f}) {
        const Vector3 target = at + turned * Vector3(0, 0.1f, along);
        // Across the walk and from above, so that a leaf left behind either way shows.
        for (Vector3 direction : {Vector3(-1, 0, 0), Vector3(0, -1, 0)}) {
          const Vector3 from = target - 10.0f * direction;
          auto hit = physics().Raycast(from, direction, 20, LayerMask::Of({kMoving}));
          auto expected = physics().Raycast(from, direction, 20, LayerMask::Of({kFresh}));
          if (along == 2.0f) {
            ASSERT_TRUE(expected);  // the middle of every shape
          }
          ASSERT_EQ(hit.has_value(), expected.has_value()) << along;
          if (!hit) continue;
          EXPECT_EQ(hit->collider, &moving);
          EXPECT_LT(glm::distance(hit->point, expected->point), 1e-5f) << along;
        }
      }
      parent.transform.localPosition.y -= 5;
      world.scene().Remove(fresh);
      world.Step();
    }
    world.scene().Remove(parent);
    world.Step();
  }
}

// Colliders below a scaled parent stand where the drawn objects do. Under an uneven scale
// a turned child's own children are sheared, and only the whole chain places them.
TEST_F(ChildColliderTest, CollidersBelowScaledParentsStandWhereTheirObjectsAreDrawn) {
  struct Case {
    const char* name;
    Vector3 parentScale;
    Vector3 childScale;
  };
  for (const Case& scaled :
       {Case{"even", {2, 2, 2}, {1, 1, 1}}, Case{"uneven parent", {2, 1, 0.5f}, {1, 1, 1}},
        Case{"uneven child", {1, 1, 1}, {3, 1, 1}}, Case{"both uneven", {2, 1, 1}, {1, 0.5f, 2}}}) {
    SCOPED_TRACE(scaled.name);
    SceneObject& parent = world.Create("parent");
    parent.transform.localPosition = {1, 2, 3};
    parent.transform.localRotation = AngleAxis(30, kRight);
    parent.transform.localScale = scaled.parentScale;
    SceneObject& child = world.Create("child", &parent);
    child.transform.localPosition = {0.5f, 0, 0};
    child.transform.localRotation = AngleAxis(90, kUp);
    child.transform.localScale = scaled.childScale;
    SceneObject& grandchild = world.Create("grandchild", &child);
    grandchild.transform.localPosition = {1, 0.5f, 0};
    grandchild.transform.localRotation = AngleAxis(45, kForward);
    auto& box = grandchild.AddComponent<BoxCollider>();
    box.size = {0.05f, 0.05f, 0.05f};
    // Synced once as a step does and once more for the query, which must agree.
    for (int sync = 0; sync < 2; ++sync) {
      physics().SyncTransforms();
      const Vector3 drawn = grandchild.transform.position();
      auto hitAt = [&](Vector3 at) {
        auto hit = physics().Raycast(at + Vector3(0, 5, 0), {0, -1, 0}, 10);
        return hit && hit->collider == &box;
      };
      EXPECT_TRUE(hitAt(drawn));
      // The box is under 0.25 m across at any of these scales.
      for (Vector3 aside :
           {Vector3(0.3f, 0, 0), Vector3(-0.3f, 0, 0), Vector3(0, 0, 0.3f), Vector3(0, 0, -0.3f)}) {
        EXPECT_FALSE(hitAt(drawn + aside));
      }
    }
    world.scene().Remove(parent);
    world.Step();
  }
}

}  // namespace
}  // namespace rw
