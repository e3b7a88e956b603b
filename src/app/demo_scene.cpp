/*
 * Fills a scene from code alone, with no level file. BuildDemoScene creates the objects one after
 * another and leaves the motion to Orbit and Spinner, which read the scene's clock on each frame
 * tick. AddBox is the shared building block, called directly and by AddFigure, and one material is
 * handed to several boxes where they look alike. The crosshair is an overlay that a component on
 * the camera registers with the renderer while it is enabled.
 */
#include "app/demo_scene.h"

#include <cmath>

#include "platform/rendering.h"
#include "platform/scene.h"

namespace rw {
namespace {

class Spinner : public Component {
 public:
  float degreesPerSecond = 40;
  void FrameTick() override {
    // Scaling by the frame's duration keeps the speed independent of frame rate: at 40 degrees per
    // second a 0.02 s frame turns 0.8 degrees and a full turn takes 9 s. World space keeps the
    // axis vertical even for a tilted object.
    transform().Rotate(Vector3{0, degreesPerSecond * scene().time().deltaTime, 0}, Space::World);
  }
};

// Circles the camera slowly around the yard, looking at its centre.
class Orbit : public Component {
 public:
  float radius = 11;
  float height = 4.5f;
  float degreesPerSecond = 6;
  void FrameTick() override {
    // The angle comes from total time, so no rounding error builds up over frames. At time 0 it is
    // 180 degrees, which puts the camera at (0, 4.5, -11); at 6 degrees per second one circle
    // takes 60 s.
    float angle = glm::radians(180 + degreesPerSecond * static_cast<float>(scene().time().time));
    transform().SetPosition({radius * std::sin(angle), height, radius * std::cos(angle)});
    // Has to follow SetPosition, since the direction depends on where the camera now stands.
    transform().LookAt({0, 1, 0});
  }
};

class Crosshair : public ScreenOverlay {
 public:
  void Paint(UiPainter& painter, int width, int height) override {
    Vector2 centre{width / 2.0f, height / 2.0f};
    Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
    Vector4 colour{1, 1, 1, 0.8f};
    // Half sizes of the two bars: the first is 20 wide and 3 high, the second 3 wide and 20 high.
    // In an 800 by 600 window the first covers x 390 to 410 and y 298.5 to 301.5.
    for (Vector2 half : {Vector2{10, 1.5f}, Vector2{1.5f, 10}}) {
      painter.Quad(centre - half, centre + half, colour, 0, {0, 0}, {1, 1}, {0, 0}, screen);
    }
  }
};

class CrosshairOwner : public Component {
 public:
  // Adding and removing name the same member, so the overlay comes and goes with the component's
  // enabled state.
  void OnEnable() override { Renderer::Of(scene()).AddOverlay(crosshair_); }
  void OnDisable() override { Renderer::Of(scene()).RemoveOverlay(crosshair_); }

 private:
  Crosshair crosshair_;
};

// Position and size are relative to the parent, and position is used as the box's centre: a crate
// 1 high is placed at y 0.5 to stand on the ground. A child inherits its parent's scale, so
// hanging one box from another would distort it.
SceneObject& AddBox(Scene& scene, const char* name, Vector3 position, Vector3 size,
                    MaterialRef material, Transform* parent = nullptr) {
  SceneObject& box = scene.CreateObject(name, parent);
  box.transform.localPosition = position;
  box.transform.localScale = size;
  box.AddComponent<MeshFilter>().mesh = BoxMesh();
  box.AddComponent<MeshRenderer>().materials = {std::move(material)};
  return box;
}

void AddFigure(Scene& scene, Vector3 position, float yaw, MaterialRef skin, MaterialRef clothes) {
  SceneObject& figure = scene.CreateObject("Figure");
  figure.transform.localPosition = position;
  figure.transform.SetLocalEulerAngles({0, yaw, 0});
  // The root carries no mesh and no scale, so the body parts keep their sizes while position and
  // yaw move them as one.
  Transform* root = &figure.transform;
  // The heights stack: legs from 0 to 0.9, torso from 0.9 to 1.6, head from 1.64 to 1.96.
  AddBox(scene, "Torso", {0, 1.25f, 0}, {0.5f, 0.7f, 0.28f}, clothes, root);
  AddBox(scene, "Head", {0, 1.8f, 0}, {0.3f, 0.32f, 0.3f}, skin, root);
  // Centred at z 0.25 and 0.6 long, the arms run from -0.05 to 0.55, stretched out in front.
  AddBox(scene, "LeftArm", {-0.35f, 1.45f, 0.25f}, {0.14f, 0.14f, 0.6f}, skin, root);
  AddBox(scene, "RightArm", {0.35f, 1.45f, 0.25f}, {0.14f, 0.14f, 0.6f}, skin, root);
  AddBox(scene, "LeftLeg", {-0.13f, 0.45f, 0}, {0.18f, 0.9f, 0.2f}, clothes, root);
  AddBox(scene, "RightLeg", {0.13f, 0.45f, 0}, {0.18f, 0.9f, 0.2f}, clothes, root);
  MaterialRef eyes = MakeMaterial("Eyes", {1, 0.3f, 0.1f, 1}, {1.5f, 0.3f, 0.05f, 1});
  // The head's front lies at z 0.15 and the eyes span 0.146 to 0.156, so they stand slightly proud
  // of it and their faces do not coincide.
  AddBox(scene, "LeftEye", {-0.07f, 1.84f, 0.151f}, {0.06f, 0.04f, 0.01f}, eyes, root);
  AddBox(scene, "RightEye", {0.07f, 1.84f, 0.151f}, {0.06f, 0.04f, 0.01f}, eyes, root);
}

}  // namespace

void BuildDemoScene(Scene& scene) {
  Renderer& renderer = Renderer::Of(scene);
  renderer.ambientColor = {0.32f, 0.34f, 0.4f, 1};

  auto profile = std::make_shared<PostProcessProfile>();
  profile->colorGrading.enabled = true;
  profile->bloom.enabled = true;
  profile->ambientOcclusion.enabled = true;
  profile->vignette.enabled = true;

  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag(kMainCameraTag);
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.postProcessProfile = profile;
  camera.backgroundColor = {0.45f, 0.55f, 0.68f, 1};
  cameraObject.AddComponent<Orbit>();
  cameraObject.AddComponent<CrosshairOwner>();

  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform.SetEulerAngles({50, -35, 0});
  Light& sunLight = sun.AddComponent<Light>();
  sunLight.color = {1, 0.95f, 0.85f, 1};
  sunLight.intensity = 0.9f;

  SceneObject& ground = scene.CreateObject("Ground");
  ground.transform.localScale = {8, 1, 8};
  ground.AddComponent<MeshFilter>().mesh = PlaneMesh();
  ground.AddComponent<MeshRenderer>().materials = {MakeMaterial("Grass", {0.33f, 0.42f, 0.25f, 1})};

  MaterialRef concrete = MakeMaterial("Concrete", {0.62f, 0.6f, 0.56f, 1});
  MaterialRef crate = MakeMaterial("Crate", {0.55f, 0.38f, 0.2f, 1});
  MaterialRef barrel = MakeMaterial("Barrel", {0.7f, 0.15f, 0.1f, 1});
  AddBox(scene, "Wall", {0, 1, 6}, {12, 2, 0.4f}, concrete);
  // Runs from z -4 to 6 and so meets the back wall's centre line at the corner.
  AddBox(scene, "WallLeft", {-6, 1, 1}, {0.4f, 2, 10}, concrete);
  AddBox(scene, "Crate", {-3, 0.5f, 2.5f}, {1, 1, 1}, crate);
  // AddBox takes no rotation, so the turn is applied through the object it returns.
  AddBox(scene, "Crate", {-3.2f, 1.5f, 2.6f}, {0.9f, 0.9f, 0.9f}, crate)
      .transform.SetLocalEulerAngles({0, 20, 0});
  AddBox(scene, "Crate", {3.5f, 0.4f, -1}, {0.8f, 0.8f, 0.8f}, crate)
      .transform.SetLocalEulerAngles({0, -35, 0});
  // One unit high with its centre at 0.8, it hovers 0.3 above the ground as it turns.
  SceneObject& spinning = AddBox(scene, "SpinningCrate", {0, 0.8f, 0}, {1, 1, 1}, crate);
  spinning.AddComponent<Spinner>();

  for (float x : {2.5f, 3.3f}) {
    SceneObject& drum = scene.CreateObject("Barrel");
    drum.transform.localPosition = {x, 0.6f, 3};
    drum.transform.localScale = {0.7f, 0.6f, 0.7f};
    drum.AddComponent<MeshFilter>().mesh = CylinderMesh();
    drum.AddComponent<MeshRenderer>().materials = {barrel};
  }

  MaterialRef skin = MakeMaterial("Skin", {0.45f, 0.6f, 0.4f, 1});
  MaterialRef clothes = MakeMaterial("Clothes", {0.25f, 0.28f, 0.4f, 1});
  AddFigure(scene, {-1.5f, 0, -2}, 160, skin, clothes);
  AddFigure(scene, {1.8f, 0, 1.5f}, 210, skin, clothes);

  SceneObject& lamp = scene.CreateObject("Lamp");
  lamp.transform.localPosition = {-4.5f, 2.2f, 4.5f};
  Light& lampLight = lamp.AddComponent<Light>();
  lampLight.type = LightType::Point;
  lampLight.color = {1, 0.6f, 0.25f, 1};
  lampLight.intensity = 1.5f;
  lampLight.range = 7;
  MaterialRef bulb = MakeMaterial("Bulb", {1, 0.8f, 0.5f, 1}, {1.2f, 0.8f, 0.4f, 1});
  // The point light sits at the centre of this box, which would block the light if it cast
  // shadows.
  AddBox(scene, "Bulb", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, bulb, &lamp.transform)
      .GetComponent<MeshRenderer>()
      ->castShadows = false;

  SceneObject& sparks = scene.CreateObject("Sparks");
  sparks.transform.localPosition = {-4.5f, 2.1f, 4.5f};
  // Negative pitch looks up, so -90 faces the emitter at the sky.
  sparks.transform.SetEulerAngles({-90, 0, 0});
  ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
  system.loop = true;
  // A steady stream instead of a burst: 30 particles a second living 0.9 s means about 27 at once.
  system.burstCount = 0;
  system.emissionRate = 30;
  system.startSpeed = 1.5f;
  system.spreadAngle = 40;
  system.gravity = 0.5f;
  system.startLifetime = 0.9f;
  system.startSize = 0.06f;
  system.endSize = 0.02f;
  system.startColor = {1, 0.8f, 0.3f, 1};
  // Alpha falls to 0 by the end of a particle's life, so sparks fade out and do not vanish
  // abruptly.
  system.endColor = {1, 0.3f, 0.1f, 0};
  system.Play();
}

}  // namespace rw
