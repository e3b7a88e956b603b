/*
 * Builds small scenes of colliders, casts rays and spheres through them or asks for overlaps, and
 * compares the answers with distances, points and normals worked out by hand. Boxes are placed by
 * centre and full size, so one at z 5 with size 2 shows a ray from the origin its near face at z
 * 4. The scenes live in the fixture's `world` and the questions go to `physics()`. Transform or
 * flag changes must reach the physics world before a query sees them: some tests call
 * SyncTransforms or step for that, others rely on the query picking the change up. The last test
 * needs no scene and checks the bit arithmetic of layer masks.
 */
#include <gtest/gtest.h>

#include "platform/physics_fixture.h"

namespace rw::physics_test {
namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RaycastReportsTheNearestHitWithPointNormalAndDistance) {
  StaticBox("far", {0, 0, 10}, {2, 2, 2});
  // Created after the far box, so a query that returned the first collider made, not the closest,
  // would fail.
  BoxCollider& near = StaticBox("near", {0, 0, 5}, {2, 2, 2});

  auto hit = physics().Raycast({0, 0, 0}, {0, 0, 1});

  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &near);
  EXPECT_EQ(hit->transform, &near.transform());
  // The box has no body, so the hit names no rigidbody and its transform is the collider's own.
  EXPECT_EQ(hit->rigidbody, nullptr);
  // The near face is at 5 - 2 / 2 = 4, and its normal points back towards the start of the ray.
  EXPECT_NEAR(hit->distance, 4, 1e-3);
  EXPECT_NEAR(hit->point.z, 4, 1e-3);
  EXPECT_NEAR(hit->normal.z, -1, 1e-3);
}

// Bullet's own test of a ray against a convex shape approximates, by millimetres and, in
// play, now and then by a metre: a shot strikes a zombie only where it crosses a hit box.
TEST_F(QueryTest, RaysEnterEachPrimitiveShapeAtItsSurfaceAndMissItByAHair) {
  SceneObject& ball = world.Create("ball");
  ball.transform.localPosition = {0, 0, 5};
  ball.AddComponent<SphereCollider>().radius = 0.5f;
  SceneObject& pill = world.Create("pill");
  pill.transform.localPosition = {3, 0, 5};
  auto& capsule = pill.AddComponent<CapsuleCollider>();
  capsule.radius = 0.5f;
  // The height includes both caps: the capsule reaches 1.5 above and below its centre, and its
  // straight side covers only y -1 to 1.
  capsule.height = 3;
  BoxCollider& box = StaticBox("box", {6, 0, 5}, {1, 2, 1});
  // A footprint of 1 by 1 turned by 45 degrees points an edge at the ray. That edge is half a
  // diagonal, 0.70711, in front of the centre, hence a distance of 5 - 0.70711.
  box.transform().localRotation = AngleAxis(45, kUp);
  struct Case {
    const char* name;
    Vector3 from, direction;
    float distance;  // < 0: misses
  };
  // The misses start 0.001 outside a surface: 0.501 against the ball's radius of 0.5, 1.501
  // against the capsule's half height of 1.5, and 1.001 against the box's half height of 1. The
  // capsule side is struck at y 0.9, where it is still straight, so the distance is the full 5 -
  // 0.5.
  const Case cases[] = {
      {"ball, head on", {0, 0, 0}, {0, 0, 1}, 4.5f},
      {"ball, a hair beside", {0.501f, 0, 0}, {0, 0, 1}, -1},
      {"capsule side", {3, 0.9f, 0}, {0, 0, 1}, 4.5f},
      {"capsule cap, from above", {3, 5, 5}, {0, -1, 0}, 3.5f},
      {"capsule, a hair beyond the cap", {3, 1.501f, 0}, {0, 0, 1}, -1},
      {"turned box, onto its edge", {6, 0.9f, 0}, {0, 0, 1}, 5 - 0.70711f},
      {"turned box, a hair above", {6, 1.001f, 0}, {0, 0, 1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each shape lies within 10 of its ray's start, so a miss comes from the shape and not from
    // the range.
    const auto hit = physics().Raycast(c.from, c.direction, 10);
    if (c.distance < 0) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    // The tolerance is a tenth of a millimetre, tighter than an approximate convex test could
    // meet.
    EXPECT_NEAR(hit->distance, c.distance, 1e-4);
  }
}

TEST_F(QueryTest, RaycastDirectionNeedNotBeUnitLengthAndStopsAtMaxDistance) {
  StaticBox("wall", {0, 0, 5}, {2, 2, 2});
  // The direction is 7 long, yet the distance must come back in world units as 4, not as the
  // fraction 4/7.
  auto hit = physics().Raycast({0, 0, 0}, {0, 0, 7});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4, 1e-3);
  // The face is at 4, so limits of 3.9 and 4.1 bracket it from both sides.
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 3.9f));
  EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 4.1f));
  // A zero direction points nowhere and gives no hit, even with a wall nearby and no limit on
  // distance.
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(QueryTest, LayerMasksChooseWhatARayCanHit) {
  StaticBox("hit box", {0, 0, 3}, {1, 1, 1}, layers::kZombieHitBox);
  // Along the ray the volume comes first at 1.5, then the hit box at 2.5, then the wall at 5.5.
  // Each query below therefore has to pass over something nearer to find its answer.
  StaticBox("volume", {0, 0, 2}, {1, 1, 1}, layers::kIgnoreRaycast).isTrigger = true;
  BoxCollider& wall = StaticBox("wall", {0, 0, 6}, {1, 1, 1});

  // No mask named: volumes and hit boxes do not block.
  auto byDefault = physics().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(byDefault);
  EXPECT_EQ(byDefault->collider, &wall);

  // A mask that is given replaces the default: the hit box now counts, while the nearer volume
  // stays out because its layer is not named.
  auto shot = physics().Raycast({0, 0, 0}, {0, 0, 1}, kUnlimitedDistance,
                                LayerMask::Of({layers::kDefault, layers::kZombieHitBox}));
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->collider->object().name, "hit box");

  // Nothing stands on the pickup layer, so the ray passes through all three boxes.
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, kUnlimitedDistance,
                                 LayerMask::Of({layers::kPickup})));
}

TEST_F(QueryTest, RaysHitTriggersUnlessTheCallSaysOtherwise) {
  BoxCollider& trigger = StaticBox("detector", {0, 0, 2}, {1, 1, 1}, layers::kShootDetector);
  trigger.isTrigger = true;
  // Both boxes share one layer, so the mask cannot tell them apart and only isTrigger decides the
  // results.
  BoxCollider& wall = StaticBox("wall", {0, 0, 6}, {1, 1, 1}, layers::kShootDetector);
  LayerMask detectors = LayerMask::Of({layers::kShootDetector});

  // With no trigger argument triggers count, so the detector's face at 1.5 wins over the wall's at
  // 5.5.
  auto hit = physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, detectors);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &trigger);

  auto solidOnly = physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, detectors, QueryTriggers::Ignore);
  ASSERT_TRUE(solidOnly);
  EXPECT_EQ(solidOnly->collider, &wall);
}

TEST_F(QueryTest, ARayNeverReportsAColliderContainingItsStart) {
  // A zombie's sight ray from inside its own capsule.
  SceneObject& zombie = world.Create("zombie");
  zombie.AddComponent<CapsuleCollider>();
  BoxCollider& wall = StaticBox("wall", {0, 0, 5}, {1, 4, 1});

  auto hit = physics().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &wall);
  // The list must leave the surrounding capsule out as well, rather than give it as an entry at
  // distance zero.
  auto all = physics().RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].collider, &wall);
}

TEST_F(QueryTest, RaycastAllListsEveryColliderCrossedNearestFirst) {
  // Created in the order 9, 3, 6, so the expected a, b, c can only come from sorting by distance.
  StaticBox("c", {0, 0, 9}, {1, 1, 1});
  StaticBox("a", {0, 0, 3}, {1, 1, 1});
  StaticBox("b", {0, 0, 6}, {1, 1, 1});
  auto hits = physics().RaycastAll({0, 0, 0}, {0, 0, 1});
  // Stops the test on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->object().name, "a");
  EXPECT_EQ(hits[1].collider->object().name, "b");
  EXPECT_EQ(hits[2].collider->object().name, "c");
}

TEST_F(QueryTest, AHitOnABodyReportsTheBodysObjectAsTransformAndTheStruckCollider) {
  // A zombie limb: the body on the limb, its hit box on a child object.
  SceneObject& limb = world.Create("limb");
  limb.transform.localPosition = {0, 0, 5};
  auto& body = limb.AddComponent<Rigidbody>();
  body.isKinematic = true;
  // The child has a collider but no body of its own; it counts as part of the body on its parent,
  // which is why the hit's collider and transform belong to different objects.
  SceneObject& hitBox = world.Create("hit box", &limb);
  auto& box = hitBox.AddComponent<BoxCollider>();

  auto hit = physics().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &box);
  EXPECT_EQ(hit->transform, &limb.transform);
  EXPECT_EQ(hit->rigidbody, &body);
  EXPECT_EQ(box.attachedRigidbody(), &body);
}

TEST_F(QueryTest, MeshCollidersBlockFromTheFrontAndNotFromBehind) {
  SceneObject& room = world.Create("room");
  room.transform.localPosition = {0, 0, 5};
  auto& collider = room.AddComponent<MeshCollider>();
  // The box is centred on the object, so its faces across the ray lie at z 4 and z 6.
  collider.mesh.AddBox({0, 0, 0}, {2, 2, 2});
  // Index 99 names no vertex of this one box. The bad triangle must be left out without spoiling
  // the good ones.
  collider.mesh.indices.insert(collider.mesh.indices.end(), {0, 1, 99});  // dropped

  auto outside = physics().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(outside);
  EXPECT_EQ(outside->collider, &collider);
  EXPECT_NEAR(outside->distance, 4, 1e-3);
  EXPECT_NEAR(outside->normal.z, -1, 1e-3);
  // From inside the closed mesh every face is seen from behind.
  EXPECT_FALSE(physics().Raycast({0, 0, 5}, {0, 0, 1}));
}

TEST_F(QueryTest, TheDownwardSphereCastFindsTheGroundAndIgnoresTriggersAndItsOwnCapsule) {
  Floor();
  // The volume fills y 0 to 1, exactly where the player's lower half stands, so the ground probe
  // starts inside it.
  BoxCollider& ladder = StaticBox("ladder", {0, 0.5f, 0}, {2, 1, 2}, layers::kIgnoreRaycast);
  ladder.isTrigger = true;
  SceneObject& player = world.Create("player");
  player.SetLayer(layers::kPlayer);
  // Half the height of 2 below y 1 puts the feet on the floor at y 0.
  player.transform.localPosition = {0, 1.0f, 0};
  auto& body = player.AddComponent<Rigidbody>();
  auto& capsule = player.AddComponent<CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 2;
  (void)body;

  // The ground probe of a body standing on the floor.
  float reach = capsule.height / 2 - capsule.radius + 0.01f;
  // The mask includes the player's own layer, so the capsule is skipped because the sphere starts
  // inside it, and the ladder because triggers are ignored.
  auto ground = physics().SphereCast(player.transform.position(), capsule.radius, {0, -1, 0}, reach,
                                     LayerMask::Everything(), QueryTriggers::Ignore);
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->collider->object().name, "floor");
  EXPECT_NEAR(ground->normal.y, 1, 1e-3);
  EXPECT_NEAR(ground->distance, 0.5f, 0.02f);
  EXPECT_NEAR(ground->point.y, 0, 0.02f);

  // Counting triggers, the same probe from higher up stops on the ladder volume.
  LayerMask notPlayer{LayerMask::Everything().bits & ~LayerMask::Of({layers::kPlayer}).bits};
  // The player's capsule reaches y 2 and would stop the sphere after 0.5, so its layer bit is
  // cleared from the mask. The sphere's lowest point starts at 2.5 and the ladder's top is at 1,
  // which gives 1.5.
  auto withTriggers = physics().SphereCast({0, 3, 0}, 0.5f, {0, -1, 0}, 5, notPlayer);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->collider, &ladder);
  EXPECT_NEAR(withTriggers->distance, 1.5f, 0.02f);
}

TEST_F(QueryTest, ADownwardSphereCastSlidesPastAWallItGrazes) {
  // A body pressed against a low barrier probes for the ground along the barrier's side;
  // taking the side for ground would leave it no slope to walk on.
  Floor();
  BoxCollider& barrier = StaticBox("barrier", {0, 0.45f, 0}, {3, 0.9f, 0.4f});
  barrier.transform().localRotation = Euler(0, 30, 0);
  // The barrier was turned after it was created; this carries the rotation into the physics world
  // before the casts.
  physics().SyncTransforms();
  // The barrier's local z axis in world space, which is the outward normal of its long side.
  const Vector3 face = barrier.transform().TransformDirection({0, 0, 1});
  for (float gap : {0.001f, 0.01f, 0.03f}) {
    SCOPED_TRACE(gap);
    // Half the barrier's thickness, plus the sphere's radius, plus the gap: the sphere's side runs
    // down the face with only the gap, 1 mm to 3 cm, between them.
    const Vector3 centre = Vector3{0, 0.9f, 0} + face * (0.2f + 0.35f + gap);
    // From y 0.9 a sphere of radius 0.35 touches the floor after 0.55, so a reach of 0.56 leaves
    // just 0.01 to spare.
    auto ground = physics().SphereCast(centre, 0.35f, {0, -1, 0}, 0.56f, LayerMask::All(),
                                       QueryTriggers::Ignore);
    ASSERT_TRUE(ground.has_value());
    EXPECT_EQ(ground->collider->object().name, "floor");
    EXPECT_NEAR(ground->normal.y, 1, 1e-3);
  }
}

TEST_F(QueryTest, OverlapSphereFindsTheCollidersItTouches) {
  // This box begins at x 0.5, within the radius of 0.75; the far one begins at 4.5.
  BoxCollider& near = StaticBox("near", {1, 0, 0}, {1, 1, 1});
  StaticBox("far", {5, 0, 0}, {1, 1, 1});
  auto found = physics().OverlapSphere({0, 0, 0}, 0.75f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], &near);
}

TEST_F(QueryTest, TriggersAreFoundWhetherOrNotAnythingHandlesTheirEvents) {
  // Nobody handles a zombie hit box's events, while a room volume has a handler; the world
  // keeps the two kinds apart, so every query must be asked of both.
  struct Handler : Component {
    // The body is empty because having a handler on the object is what matters here, not what it
    // does.
    void OnTriggerEnter(Collider&) override {}
  };
  // Makes a kinematic trigger box at z 3. The two limbs stand 10 apart on x, so a query at one
  // cannot touch the other.
  auto limb = [&](float x, bool handled) -> BoxCollider& {
    SceneObject& object = world.Create(handled ? "handled" : "unhandled");
    object.SetLayer(layers::kZombieHitBox);
    object.transform.localPosition = {x, 0, 3};
    object.AddComponent<Rigidbody>().isKinematic = true;
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.isTrigger = true;
    if (handled) object.AddComponent<Handler>();
    return box;
  };
  BoxCollider* boxes[] = {&limb(0, false), &limb(10, true)};
  // The boxes enter the world at z 3 first, so the change below is a move and not a first
  // placement.
  StepPhysics();
  for (BoxCollider* box : boxes) box->transform().localPosition.z = 2;  // found where it went
  StepPhysics();

  const LayerMask hitBoxes = LayerMask::Of({layers::kZombieHitBox});
  for (BoxCollider* box : boxes) {
    SCOPED_TRACE(box->object().name);
    // Each query starts at z 0 in line with its box, which now spans z 1.5 to 2.5: the ray travels
    // 1.5, and a sphere of radius 0.25 stops at 1.25.
    const Vector3 from{box->transform().localPosition.x, 0, 0};
    auto ray = physics().Raycast(from, {0, 0, 1}, 10, hitBoxes);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->collider, box);
    EXPECT_NEAR(ray->distance, 1.5f, 1e-3f);
    auto sweep = physics().SphereCast(from, 0.25f, {0, 0, 1}, 10, hitBoxes);
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->collider, box);
    EXPECT_NEAR(sweep->distance, 1.25f, 0.02f);
    // A sphere at z 1.3 with radius 0.5 reaches 1.8, past the front face at 1.5.
    EXPECT_EQ(physics().OverlapSphere(from + Vector3(0, 0, 1.3f), 0.5f, hitBoxes),
              std::vector<Collider*>{box});
    // This sphere covers z 2.8 to 3.8. It misses the box where it is now but would touch it at its
    // old place, 2.5 to 3.5, so a stale position shows up here.
    EXPECT_TRUE(physics().OverlapSphere(from + Vector3(0, 0, 3.3f), 0.5f, hitBoxes).empty());
    EXPECT_FALSE(physics().Raycast(from, {0, 0, 1}, 10, hitBoxes, QueryTriggers::Ignore));
  }
}

TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
  BoxCollider& wall = StaticBox("wall", {0, 0, 5}, {1, 1, 1});
  wall.enabled = false;
  // No step or sync stands between a switch and the query after it, so the change has to count at
  // once.
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}));
  wall.enabled = true;
  EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}));
  wall.object().SetActive(false);
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(QueryTest, StaticCollidersFollowTheirTransformAndScale) {
  BoxCollider& wall = StaticBox("wall", {0, 0, 5}, {1, 1, 1});
  wall.transform().localPosition = {0, 0, 8};
  // A depth of 1 scaled by 4 around z 8 spans 6 to 10, so the ray now stops at 6.
  wall.transform().localScale = {1, 1, 4};
  physics().SyncTransforms();
  auto hit = physics().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 6, 1e-3);
  EXPECT_NEAR(wall.bounds().size().z, 4, 1e-3);
}

TEST_F(QueryTest, TheLayerTableDecidesWhatCollides) {
  struct Case {
    int a, b;
    bool collide;
  };
  const Case cases[] = {
      {layers::kDefault, layers::kDefault, true},
      {layers::kDefault, layers::kPlayer, true},
      {layers::kIgnoreRaycast, layers::kPlayer, true},
      {layers::kIgnoreRaycast, layers::kDefault, false},
      {layers::kPlayer, layers::kZombieHitBox, false},
      {layers::kZombieHitBox, layers::kZombieHitBox, true},
      {layers::kZombieBody, layers::kPlayer, true},
      {layers::kShootDetector, layers::kPlayer, false},
      {layers::kPickup, layers::kZombieBody, false},
      {layers::kEffects, layers::kDefault, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(physics().LayersCollide(c.a, c.b), c.collide) << c.a << " and " << c.b;
    // Asked both ways round, because the answer must not depend on which layer is named first.
    EXPECT_EQ(physics().LayersCollide(c.b, c.a), c.collide) << c.b << " and " << c.a;
  }
  // The table above has this pair as not colliding. It is set in one order and read back in the
  // other, so the change must reach both.
  physics().SetLayersCollide(layers::kEffects, layers::kDefault, true);
  EXPECT_TRUE(physics().LayersCollide(layers::kDefault, layers::kEffects));
}

TEST_F(QueryTest, StaticCollidersListLevelGeometryButNotBodiesOrTriggers) {
  BoxCollider& floor = Floor();
  StaticBox("volume", {0, 1, 0}, {1, 1, 1}).isTrigger = true;
  BodyWithBox("crate", {0, 2, 0});
  BoxCollider& wall = StaticBox("wall", {3, 1, 0}, {1, 2, 1});
  // The comparison is ordered: the colliders come in the order they were created, with the volume
  // and the crate left out.
  EXPECT_EQ(physics().StaticColliders(), (std::vector<Collider*>{&floor, &wall}));
  // Counting triggers adds the volume to the floor and the wall; the crate has a body and still
  // stays out.
  EXPECT_EQ(physics().StaticColliders(QueryTriggers::Collide).size(), 3u);
}

TEST(LayerMaskTest, BuildsFromLayerNumbers) {
  LayerMask shoot = LayerMask::Of({0, 9});
  // Bit 0 and bit 9 are 0x1 and 0x200, together 0x201.
  EXPECT_EQ(shoot.bits, 0x201u);
  EXPECT_TRUE(shoot.Contains(9));
  EXPECT_FALSE(shoot.Contains(8));
  EXPECT_FALSE(LayerMask::DefaultRaycast().Contains(2));
  EXPECT_FALSE(LayerMask::DefaultRaycast().Contains(9));
  // Layer 31 is the highest bit of the mask, so the default must be built across the full width.
  EXPECT_TRUE(LayerMask::DefaultRaycast().Contains(31));
  // Numbers outside 0 to 31 add nothing. Shifting by them would be undefined in C++, so they have
  // to be filtered out first.
  EXPECT_EQ(LayerMask::Of({40, -1}).bits, 0u);
}

}  // namespace
}  // namespace rw::physics_test
