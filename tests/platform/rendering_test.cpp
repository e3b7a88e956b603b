/*
 * Exercises cameras, quality levels, built-in shapes, particles, trails and draw order without
 * needing a picture. Where a test looks at what was drawn, the scene gets a null backend that
 * keeps counts and UI quads to read back. The usual course is to build objects in a World, call
 * Step to run frames, and then read the results, since the renderer's camera list and the
 * backend's counts are brought up to date by drawing. Particle and trail tests pass World a frame
 * length so that ages and distances can be worked out by hand, while the shape tests inspect
 * meshes directly and need no scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/rendering.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::World;

NullBackend& AddNullRenderer(World& world) {
  auto backend = std::make_unique<NullBackend>();
  // Taken before the pointer is moved into the renderer. Moving a unique_ptr leaves the backend at
  // the same address, so the reference stays good for as long as the renderer keeps it.
  NullBackend& kept = *backend;
  world.scene().AddSystem<Renderer>(world.scene(), std::move(backend));
  return kept;
}

class CameraProjection : public ::testing::Test {
 protected:
  CameraProjection() {
    Renderer::Of(world.scene()).SetScreenSize(1280, 720);
    camera = &world.CreateWith<Camera>("Camera");
    camera->object().SetTag(kMainCameraTag);
    // At 90 degrees half the view's height equals the distance ahead, as tan 45 is 1. On a screen
    // 720 high that makes 360 pixels for each unit of height over depth, which keeps the expected
    // numbers simple.
    camera->fieldOfView = 90;
  }
  World world;
  Camera* camera;
};

TEST_F(CameraProjection, PointAheadLandsAtTheCentreWithItsDistanceAsDepth) {
  Vector3 screen = camera->WorldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(screen.x, 640, 1e-3);
  EXPECT_NEAR(screen.y, 360, 1e-3);
  EXPECT_NEAR(screen.z, 5, 1e-4);
}

TEST_F(CameraProjection, ScreenOriginIsBottomLeftWithYUp) {
  // With a 90 degree vertical view, a point as far up as it is ahead sits on the top edge.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 5, 5}).y, 720, 1e-2);
  // Five down at five ahead is a slope of -1, so y is 360 - 360 = 0.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, -5, 5}).y, 0, 1e-2);
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 5}).x, 640);
}

TEST_F(CameraProjection, FollowsTheCameraTransform) {
  camera->transform().SetPosition({10, 0, 0});
  camera->transform().SetRotation(Euler(0, 90, 0));  // now looking along +x
  // The camera stands at x = 10 and looks along +x, so x = 13 is straight ahead at depth 3.
  Vector3 screen = camera->WorldToScreenPoint({13, 0, 0});
  EXPECT_NEAR(screen.x, 640, 1e-3);
  EXPECT_NEAR(screen.z, 3, 1e-4);
  EXPECT_LT(camera->WorldToScreenPoint({13, 0, 1}).x, 640);  // +z is now to the left
}

TEST_F(CameraProjection, PointBehindIsProjectedMirroredWithNegativeDepth) {
  // Dividing by a negative depth flips both axes. A point right of and above the camera lands left
  // of and below the centre: 640 - 360 / 5 = 568 and 360 - 360 / 5 = 288. Callers have to look at
  // the sign of z to know that the point is out of sight.
  Vector3 screen = camera->WorldToScreenPoint({1, 1, -5});
  EXPECT_NEAR(screen.z, -5, 1e-4);
  EXPECT_LT(screen.x, 640);
  EXPECT_LT(screen.y, 360);
}

TEST_F(CameraProjection, ScreenToWorldPointInvertsWorldToScreenPoint) {
  camera->transform().SetPosition({1, 2, 3});
  camera->transform().SetRotation(Euler(20, 30, 0));
  Vector3 world{2, 1, 9};
  // The round trip works because z carries the depth; x and y alone would give only a ray from the
  // camera.
  Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world));
  EXPECT_NEAR(glm::distance(back, world), 0, 1e-3);
}

TEST_F(CameraProjection, MainCameraPrefersTheTaggedOne) {
  auto& other = world.CreateWith<Camera>("Other");
  EXPECT_EQ(Camera::main(world.scene()), camera);
  camera->object().SetTag(kUntagged);
  world.Step();  // the renderer learns the cameras when it draws
  Camera* found = Camera::main(world.scene());
  // With no tag left either camera will do; the point is that an untagged one stands in and the
  // result is not null.
  EXPECT_TRUE(found == camera || found == &other);
  world.scene().Remove(camera->object());
  world.scene().Remove(other.object());
  world.Step();
  EXPECT_EQ(Camera::main(world.scene()), nullptr);
}

TEST(Quality, LevelsRiseInCostAndSelectionIsClamped) {
  QualitySettings quality;
  // Comparing neighbours is enough to order the whole list. Equal values pass, so two levels may
  // share a setting.
  for (int level = 1; level < QualitySettings::kLevelCount; ++level) {
    const QualityLevel& lower = quality.level(level - 1);
    const QualityLevel& higher = quality.level(level);
    EXPECT_GE(higher.renderScale, lower.renderScale);
    EXPECT_GE(higher.msaaSamples, lower.msaaSamples);
    EXPECT_GE(higher.shadowResolution, lower.shadowResolution);
    EXPECT_GE(higher.maxPointLights, lower.maxPointLights);
  }
  EXPECT_TRUE(quality.level(4).shadows);
  EXPECT_FALSE(quality.level(1).shadows);
  quality.SetQualityLevel(4);
  EXPECT_EQ(quality.GetQualityLevel(), 4);
  // Out-of-range choices go to the nearest end: 9 becomes 4 and -1 becomes 0.
  quality.SetQualityLevel(9);
  EXPECT_EQ(quality.GetQualityLevel(), 4);
  quality.SetQualityLevel(-1);
  EXPECT_EQ(quality.GetQualityLevel(), 0);
}

TEST(Primitives, AreClosedAndWoundOutward) {
  for (const char* name :
       {"Box", "Sphere", "Capsule", "Cylinder", "Ellipsoid", "TaperedCapsule", "RoundedBox"}) {
    SCOPED_TRACE(name);
    MeshRef mesh = PrimitiveMesh(name);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    // Each triangle's winding normal points away from the centre.
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      Vector3 a = mesh->vertices[mesh->indices[i]].position;
      Vector3 b = mesh->vertices[mesh->indices[i + 1]].position;
      Vector3 c = mesh->vertices[mesh->indices[i + 2]].position;
      // The centroid serves as the outward direction, which works because these shapes surround
      // the origin and are convex. A triangle with no area has a zero cross product and fails here
      // too.
      ASSERT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0) << "triangle " << i / 3;
    }
  }
  EXPECT_EQ(PrimitiveMesh("Box")->boundsMax, Vector3(0.5f));
  EXPECT_NEAR(PrimitiveMesh("Capsule")->boundsMax.y, 1, 1e-5);
  EXPECT_EQ(PrimitiveMesh("Teapot"), nullptr);
}

// Every edge, matched by its end positions, is met once in each direction: no holes and
// no flipped triangle, whatever seams the generator duplicated its vertices along.
void ExpectWatertight(const Mesh& mesh) {
  // Rounds positions to a ten-thousandth, so 0.5 becomes 5000. Vertices duplicated along a seam
  // then share a key even if their floats differ in the last digits.
  auto key = [](Vector3 p) {
    return std::tuple{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  using Key = decltype(key(Vector3{}));
  std::map<std::pair<Key, Key>, int> edges;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    for (int e = 0; e < 3; ++e) {
      Key from = key(mesh.vertices[mesh.indices[i + e]].position);
      Key to = key(mesh.vertices[mesh.indices[i + (e + 1) % 3]].position);
      // Each directed edge adds one to its own entry and takes one from the reverse. Two
      // neighbours wound alike cross their shared edge in opposite directions and cancel to 0. A
      // hole leaves 1 and -1, and a flipped neighbour leaves 2 and -2. An edge whose ends round to
      // one key cancels itself.
      ++edges[{from, to}];
      --edges[{to, from}];
    }
  }
  for (const auto& [edge, balance] : edges) ASSERT_EQ(balance, 0) << "an open or doubled edge";
}

TEST(Primitives, RoundedShapesAreWatertightWithNormalsAlongTheirSurface) {
  struct Case {
    const char* name;
    Vector3 boundsMax;
    bool smooth;  // vertices at one position share one normal
  };
  for (const Case& c :
       {Case{"Box", {0.5f, 0.5f, 0.5f}, false}, Case{"Sphere", {0.5f, 0.5f, 0.5f}, true},
        Case{"Capsule", {0.5f, 1, 0.5f}, true}, Case{"Ellipsoid", {0.5f, 0.5f, 0.5f}, true},
        Case{"TaperedCapsule", {0.5f, 1, 0.5f}, true}, Case{"RoundedBox", {0.5f, 0.5f, 0.5f}, true},
        Case{"Wedge", {0.5f, 0.5f, 0.5f}, false}}) {
    SCOPED_TRACE(c.name);
    MeshRef mesh = PrimitiveMesh(c.name);
    ASSERT_TRUE(mesh);
    EXPECT_NEAR(glm::distance(mesh->boundsMax, c.boundsMax), 0, 1e-4);
    // The shapes are centred on the origin, so the lower corner must mirror the upper one.
    EXPECT_NEAR(glm::distance(mesh->boundsMin, -c.boundsMax), 0, 1e-4);
    ExpectWatertight(*mesh);
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      const MeshVertex* v[3];
      for (int k = 0; k < 3; ++k) v[k] = &mesh->vertices[mesh->indices[i + k]];
      Vector3 face = glm::normalize(
          glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position));
      // Smooth normals lean off a small facet by less than the facet's angular size.
      for (const MeshVertex* vertex : v)
        ASSERT_GT(glm::dot(face, vertex->normal), 0.9f) << "triangle " << i / 3;
    }
    if (c.smooth) {
      for (const MeshVertex& a : mesh->vertices) {
        // Compares all pairs by position, as seam duplicates have different indices. Each vertex
        // also meets itself, which fails if its normal is clearly shorter than unit length.
        for (const MeshVertex& b : mesh->vertices) {
          if (glm::distance(a.position, b.position) < 1e-5f) {
            ASSERT_GT(glm::dot(a.normal, b.normal), 0.999f) << "a crease at a seam";
          }
        }
      }
    }
  }
}

TEST(Primitives, TaperedCapsuleNarrowsFromTheTopJointToTheBottom) {
  // The widest ring at or below each height: 0.5 m round the top sphere's centre, 0.3 m round
  // the bottom one's.
  auto widestBelow = [](float height) {
    float widest = 0;
    for (const MeshVertex& vertex : PrimitiveMesh("TaperedCapsule")->vertices) {
      if (vertex.position.y <= height)
        widest = std::max(widest, std::hypot(vertex.position.x, vertex.position.z));
    }
    return widest;
  };
  EXPECT_NEAR(widestBelow(1), 0.5f, 1e-4);
  // The bottom sphere has radius 0.3 and touches y = -1, so its centre is at -0.7. The extra 0.01
  // makes sure that rounding does not leave out the ring at that height.
  EXPECT_NEAR(widestBelow(-0.69f), 0.3f, 0.01f);
  // A straight side from 0.3 at -0.7 to 0.5 at 0.5 is about 0.42 wide at height 0, so a shape that
  // failed to taper would exceed the limit.
  EXPECT_LT(widestBelow(0), 0.45f);
}

TEST(MeshRenderers, PartsOfAModelDrawWithTheModelsSlot) {
  World world;
  NullBackend& nullBackend = AddNullRenderer(world);
  world.CreateWith<Camera>("Camera");
  auto& model = world.Create("Zombie");
  auto& skinned = model.AddComponent<SkinnedMeshRenderer>();
  MaterialRef skin = MakeMaterial("Skin", {0, 1, 0, 1});
  MaterialRef eyes = MakeMaterial("Eyes", {1, 1, 0, 1});
  skinned.materials = {skin, eyes};
  for (int slot : {0, 1}) {
    auto& part = world.Create("Part", &model);
    part.AddComponent<MeshFilter>().mesh = BoxMesh();
    // The part is given no materials of its own; modelSlot is an index into the list on the model
    // above it.
    part.AddComponent<MeshRenderer>().modelSlot = slot;
  }
  world.Step();
  EXPECT_EQ(nullBackend.stats().meshInstances, 2);

  // Swapping slot 1 of the model's list is what a zombie does to its eyes at death.
  auto materials = skinned.materials;
  materials[1] = MakeMaterial("DeadEyes", {0.2f, 0, 0, 1});
  skinned.materials = materials;
  EXPECT_EQ(skinned.materials[1]->name, "DeadEyes");
  // Child 1 is the part using slot 1. Switching it off leaves one part to count, which also shows
  // that the count is per frame and not a running total.
  model.transform.GetChild(1).object().SetActive(false);
  world.Step();
  EXPECT_EQ(nullBackend.stats().meshInstances, 1);
}

TEST(MeshRenderers, AnObjectStillBeingBuiltIsNotDrawnUntilItWakes) {
  World world;
  NullBackend& nullBackend = AddNullRenderer(world);
  world.CreateWith<Camera>("Camera");
  // What a loader spreading a scene over several frames leaves between them.
  SceneObject& box = world.scene().CreateDormantObject("Box");
  box.AddComponent<MeshFilter>().mesh = BoxMesh();
  box.AddComponent<MeshRenderer>().materials = {MakeMaterial("Grey", {0.5f, 0.5f, 0.5f, 1})};
  // A camera inside the dormant box must stay out of the renderer's list too. Waking the box wakes
  // it along with its parent, and the list grows from 1 to 2.
  world.scene().CreateDormantObject("Camera", &box.transform).AddComponent<Camera>();
  world.Step();
  EXPECT_EQ(nullBackend.stats().meshInstances, 0);
  EXPECT_EQ(Renderer::Of(world.scene()).cameras().size(), 1u);
  world.scene().Awaken(box);
  world.Step();
  EXPECT_EQ(nullBackend.stats().meshInstances, 1);
  EXPECT_EQ(Renderer::Of(world.scene()).cameras().size(), 2u);
}

TEST(Particles, BurstLivesItsLifetimeThenStopsPlaying) {
  World world(0.1f);
  auto& system = world.CreateWith<ParticleSystem>("Flash");
  system.burstCount = 5;
  system.startLifetime = 0.25f;
  system.duration = 0.1f;
  EXPECT_FALSE(system.isPlaying());
  system.Play();
  EXPECT_TRUE(system.isPlaying());
  EXPECT_EQ(system.particleCount(), 5);
  // Two frames bring the particles to 0.2 s, inside their 0.25 s life. The 0.1 s duration is
  // already over, yet the system still counts as playing while particles are out. The third frame
  // reaches 0.3 s and ends both.
  world.Step(2);
  EXPECT_TRUE(system.isPlaying());
  EXPECT_EQ(system.particleCount(), 5);
  world.Step(1);
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_FALSE(system.isPlaying());
}

// Plays its sibling effect from inside a frame, the way a shot plays a weapon's flash.
struct PlayEachFrame : Component {
  ParticleSystem* system = nullptr;
  void FrameTick() override {
    if (system) system->Play();
    // Cleared after use so that the effect is played once; the second frame can then show that it
    // has died out.
    system = nullptr;
  }
};

TEST(Particles, AFlashPlayedInALongFrameIsStillDrawnThatFrame) {
  for (bool playerFirst : {true, false}) {
    SCOPED_TRACE(playerFirst ? "player ticks first" : "flash ticks first");
    World world(0.1f);
    SceneObject& object = world.Create("Weapon");
    // The order in which the components are added sets which ticks first. Both orders are tried
    // because a flash ticking after the player could age its new particles within the same frame.
    PlayEachFrame* player = playerFirst ? &object.AddComponent<PlayEachFrame>() : nullptr;
    auto& flash = object.AddComponent<ParticleSystem>();
    if (!player) player = &object.AddComponent<PlayEachFrame>();
    flash.burstCount = 6;
    flash.startLifetime = 0.05f;  // shorter than one frame
    flash.duration = 0.05f;
    player->system = &flash;
    world.Step();
    // A 0.1 s frame is twice the particles' life, so ageing them in the frame that emitted them
    // would remove all six before they were drawn.
    EXPECT_EQ(flash.particleCount(), 6);
    world.Step();
    EXPECT_EQ(flash.particleCount(), 0);
  }
}

TEST(Particles, MoveAlongTheEmitterForwardAndStopEndsPlay) {
  World world(0.1f);
  auto& system = world.CreateWith<ParticleSystem>("Blood");
  // Turning 90 degrees about y points forward along +x, and with no spread the particle keeps
  // exactly to it. At speed 10 for 0.1 s it travels 1.
  system.transform().SetRotation(Euler(0, 90, 0));
  system.spreadAngle = 0;
  system.startSpeed = 10;
  system.startLifetime = 5;
  system.burstCount = 1;
  system.Play();
  world.Step();
  EXPECT_NEAR(system.particles().front().position.x, 1, 1e-4);
  system.Stop();
  EXPECT_FALSE(system.isPlaying());
  EXPECT_EQ(system.particleCount(), 1);  // what is out finishes its life
  system.Stop(true);
  EXPECT_EQ(system.particleCount(), 0);
}

TEST(Particles, LoopingEmissionKeepsPlayingAndRespectsTheCap) {
  World world(0.1f);
  auto& system = world.CreateWith<ParticleSystem>("Smoke");
  system.loop = true;
  system.burstCount = 0;
  // This comes to 10 particles a frame, so the cap of 30 is reached in the third of ten frames.
  // Their 10 s life outlasts the 1 s run, so none expires to make room and hide a cap that leaks.
  system.emissionRate = 100;
  system.startLifetime = 10;
  system.maxParticles = 30;
  system.Play();
  world.Step(10);
  EXPECT_TRUE(system.isPlaying());
  EXPECT_EQ(system.particleCount(), 30);
}

TEST(Trails, LayPointsAsTheObjectMovesAndForgetOldOnes) {
  World world(0.05f);
  auto& trail = world.CreateWith<TrailRenderer>("Trail");
  trail.time = 0.12f;
  trail.minVertexDistance = 0.5f;
  for (int i = 0; i < 2; ++i) {
    // Each move of 1 exceeds the minimum spacing of 0.5, so each frame earns a point.
    trail.transform().Translate({0, 0, 1});
    world.Step();
  }
  EXPECT_EQ(trail.points().size(), 3u);
  // The newest point is at the front, at z = 2 after two moves.
  EXPECT_NEAR(trail.points().front().position.z, 2, 1e-5);
  // Four frames add 0.2 s, more than the 0.12 s a point is kept.
  world.Step(4);  // standing still: nothing new, and the old points expire
  EXPECT_LE(trail.points().size(), 1u);
}

TEST(Renderer, DrawsCamerasByDepthThenInHierarchyOrderWheneverTheyWereEnabled) {
  World world;
  auto& early = world.CreateWith<Camera>("Early");  // before there is a renderer to tell
  AddNullRenderer(world);
  auto& later = world.CreateWith<Camera>("Later");
  auto& weapon = world.CreateWith<Camera>("Weapon", &early.object());
  auto& backdrop = world.CreateWith<Camera>("Backdrop");
  backdrop.depth = -1;
  auto& off = world.CreateWith<Camera>("Off");
  off.enabled = false;
  early.object().SetActive(false);
  early.object().SetActive(true);  // enabled again, after the others
  world.Step();
  Renderer& renderer = Renderer::Of(world.scene());
  // Depth -1 puts the backdrop first. The others share a depth and follow the hierarchy: the
  // weapon camera is a child of the early one, so it comes before the later one although it was
  // created after it. The disabled camera is left out.
  EXPECT_EQ(renderer.cameras(), (std::vector<Camera*>{&backdrop, &early, &weapon, &later}));
  // None of these cameras is tagged, so the first in drawing order is the main one.
  EXPECT_EQ(Camera::main(world.scene()), &backdrop);

  // Removing an object takes its children along, so the weapon camera goes as well.
  world.scene().Remove(early.object());
  world.Step();
  EXPECT_EQ(renderer.cameras(), (std::vector<Camera*>{&backdrop, &later}));
}

TEST(NullRenderer, CountingNothingStillKnowsTheCamerasAndPaintsTheUi) {
  struct OneQuad : ScreenOverlay {
    void Paint(UiPainter& painter, int width, int height) override {
      Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
      painter.Quad({0, 0}, {10, 10}, {1, 0, 0, 1}, 0, {0, 0}, {1, 1}, {0, 0}, screen);
    }
  } overlay;
  // Declared after the overlay, so the world is destroyed first and the overlay outlives the
  // renderer that paints it.
  World world;
  auto backend = std::make_unique<NullBackend>(FrameDetail::kNone);
  NullBackend& counts = *backend;
  Renderer& renderer = world.scene().AddSystem<Renderer>(world.scene(), std::move(backend));
  renderer.AddOverlay(overlay);
  auto& camera = world.CreateWith<Camera>("Camera");
  auto& box = world.Create("Box");
  box.AddComponent<MeshFilter>().mesh = BoxMesh();
  box.AddComponent<MeshRenderer>().materials = {MakeMaterial("Grey", {0.5f, 0.5f, 0.5f, 1})};
  world.Step();
  EXPECT_EQ(renderer.cameras(), std::vector<Camera*>{&camera});
  EXPECT_EQ(Camera::main(world.scene()), &camera);
  // The box would count as one instance at full detail; kNone skips that work but not the camera
  // list or the UI.
  EXPECT_EQ(counts.stats().meshInstances, 0);
  EXPECT_EQ(counts.stats().uiQuads, 1);
  EXPECT_EQ(counts.uiQuads().size(), 1u);
}

TEST(NullRenderer, RemembersTheUiQuadsOfTheLastFrame) {
  struct TwoQuads : ScreenOverlay {
    void Paint(UiPainter& painter, int width, int height) override {
      Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
      painter.Quad({0, 0}, {10, 10}, {1, 0, 0, 1}, 0, {0, 0}, {1, 1}, {0, 0}, screen);
      painter.Quad({5, 5}, {20, 20}, {0, 1, 0, 1}, 0, {0, 0}, {1, 1}, {0, 0}, screen);
    }
  } overlay;
  World world;
  NullBackend* backend = &AddNullRenderer(world);
  Renderer& renderer = Renderer::Of(world.scene());
  renderer.AddOverlay(overlay);
  world.Step(2);
  // Two frames painted four quads in all, so finding two shows that each frame replaces the list.
  // They stay in painting order, with the green one second.
  ASSERT_EQ(backend->uiQuads().size(), 2u);
  EXPECT_EQ(backend->uiQuads()[1].color, Vector4(0, 1, 0, 1));
  renderer.RemoveOverlay(overlay);
  // The list changes only when a frame is drawn, so this step is needed before it can be found
  // empty.
  world.Step();
  EXPECT_TRUE(backend->uiQuads().empty());
}

}  // namespace
}  // namespace rw
