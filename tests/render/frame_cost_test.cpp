#include <gtest/gtest.h>

#include <memory>

#include "gl_fixture.h"

namespace rw::testing {
namespace {

using FrameCulling = GlRenderTest;

constexpr int kCentreX = GlRenderTest::kWidth / 2;
constexpr int kCentreY = GlRenderTest::kHeight / 2;
constexpr int kBoxTriangles = 12;

struct CullCase {
  const char* what;
  Vector3 position;
  Vector3 size;
  bool fog;
  bool drawn;
};

// The triangles of a frame tell which boxes it drew; every case stands in the view.
TEST_F(FrameCulling, WhatTheFogHidesOrNoPixelCanShowIsLeftOut) {
  for (const CullCase& c : {
           CullCase{"near, in fog", {0, 0, 20}, {2, 2, 2}, true, true},
           CullCase{"far, no fog", {0, 0, 200}, {2, 2, 2}, false, true},
           CullCase{"far, wholly in opaque fog", {0, 0, 200}, {2, 2, 2}, true, false},
           // Its near side reaches back into the fog that still lets some colour through.
           CullCase{
               "far, but big enough to reach out of the fog", {0, 0, 200}, {2, 2, 260}, true, true},
           CullCase{"a bolt a metre away", {0, 0, -4}, {0.01f, 0.01f, 0.01f}, false, true},
           CullCase{"a bolt 60 m away", {0, 0, 55}, {0.01f, 0.01f, 0.01f}, false, false},
       }) {
    SCOPED_TRACE(c.what);
    world = std::make_unique<World>();
    renderer = &world->scene().AddSystem<Renderer>(world->scene(), MakeGlBackend());
    renderer->SetScreenSize(kWidth, kHeight);
    Camera& camera = AddCamera();
    camera.farClipPlane = 1000;
    camera.postProcessProfile = std::make_shared<PostProcessProfile>();
    camera.postProcessProfile->fog.enabled = c.fog;
    camera.postProcessProfile->fog.density = 0.03f;
    AddSun({0, 0, 0});
    AddBox(c.position, c.size, MakeMaterial("Grey", {0.5f, 0.5f, 0.5f, 1}));
    renderer->quality.SetQualityLevel(1);
    DrawFrame();
    EXPECT_EQ(stats().triangles, c.drawn ? kBoxTriangles : 0);
  }
}

// A wall behind the camera, out of the view, still throws its shadow onto the ground in
// front; a box far off to the side, outside the shadow map, is left out of it.
TEST_F(FrameCulling, ShadowMapTakesCastersOutOfViewButNotOutsideItsBox) {
  Camera& camera = AddCamera();
  camera.transform().localPosition = {0, 3, 0};
  camera.transform().LookAt({0, 0, 6});
  AddSun({45, 0, 0});  // falling forward and down, along +z
  SceneObject& ground = world->Create("Ground");
  ground.transform.localScale = {10, 1, 10};
  ground.AddComponent<MeshFilter>().mesh = PlaneMesh();
  ground.AddComponent<MeshRenderer>().materials = {MakeMaterial("Ground", {1, 1, 1, 1})};
  MaterialRef wallMaterial = MakeMaterial("Wall", {0.5f, 0.5f, 0.5f, 1});
  SceneObject& wall = AddBox({0, 4, -1}, {8, 8, 0.5f}, wallMaterial);
  const Vector3 shaded = camera.WorldToScreenPoint({0, 0, 4});
  ASSERT_LT(camera.WorldToScreenPoint({0, 4, -1}).z, 0) << "the wall stands behind the camera";

  renderer->quality.SetQualityLevel(4);
  DrawFrame();
  const float inShadow = Pixel(int(shaded.x), int(shaded.y)).g;
  wall.SetActive(false);
  DrawFrame();
  const float open = Pixel(int(shaded.x), int(shaded.y)).g;
  const int withoutWall = stats().triangles;
  EXPECT_LT(inShadow, open * 0.7f) << "the wall's shadow is missing from the ground in view";

  AddBox({200, 0, 0}, {1, 1, 1}, wallMaterial);
  DrawFrame();
  EXPECT_EQ(stats().triangles, withoutWall) << "a box 200 m away was drawn into the shadow map";
}

using Halos = GlRenderTest;

TEST_F(Halos, GlowBrightensItsCentreAndNotTheViewOfOneStandingInIt) {
  Camera& camera = AddCamera();
  camera.backgroundColor = {0, 0, 0, 1};
  SceneObject& pickup = world->Create("Pickup");
  Glow& glow = pickup.AddComponent<Glow>();
  glow.color = {0.2f, 1, 0.4f, 0.8f};
  glow.size = 1.5f;
  DrawFrame();
  const Vector4 centre = Pixel(kCentreX, kCentreY);
  EXPECT_GT(centre.g, 150);
  EXPECT_LT(centre.r, centre.g);
  EXPECT_LT(Pixel(kCentreX + 60, kCentreY).g, 10) << "a halo 1.5 m across, 5 m away";
  EXPECT_GT(Pixel(kCentreX + 12, kCentreY).g, 10) << "it fades out, not in";
  EXPECT_LT(Pixel(kCentreX + 12, kCentreY).g, centre.g);

  // Drawn nearer by half its size, it would lie a few centimetres before this eye.
  camera.nearClipPlane = 0.01f;
  camera.transform().localPosition = {0, 0, -0.8f};
  DrawFrame();
  EXPECT_LT(Pixel(5, 5).g, 10) << "the halo covers the view of one standing in it";
}

TEST(GlowPulse, BreathesBetweenHalfAndFullStrength) {
  Glow glow;
  glow.color = {1, 1, 1, 0.8f};
  glow.pulseSeconds = 2;
  EXPECT_FLOAT_EQ(glow.ColorAt(0).a, 0.8f);
  EXPECT_FLOAT_EQ(glow.ColorAt(1).a, 0.4f);
  EXPECT_FLOAT_EQ(glow.ColorAt(4).a, 0.8f);
  glow.pulseSeconds = 0;
  EXPECT_FLOAT_EQ(glow.ColorAt(1).a, 0.8f) << "a steady glow";
}

}  // namespace
}  // namespace rw::testing
