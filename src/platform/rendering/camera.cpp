/*
 * Converts between world space and screen pixels for a perspective camera, and finds a scene's
 * main camera. Cameras enter the renderer's live list when enabled and leave it when disabled, and
 * main falls back on that list. The matrices are rebuilt from the transform and the public fields
 * on every call, so changes to them show at once.
 */
#include "platform/rendering/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/rendering/renderer.h"
#include "platform/scene.h"

namespace rw {
namespace {

constexpr int kDefaultScreenWidth = 1920;
constexpr int kDefaultScreenHeight = 1080;

// Leaves out the object's scale, so scaling a camera's object does not distort its view.
Matrix4 CameraToWorld(const Transform& transform) {
  return glm::translate(Matrix4(1), transform.position()) * glm::mat4_cast(transform.rotation());
}

// The world frame looks along +z; GL's view space looks along -z.
const Matrix4 kFlipZ = glm::scale(Matrix4(1), Vector3{1, 1, -1});

}  // namespace

Camera* Camera::main(Scene& scene) {
  for (SceneObject* object : scene.FindAllWithTag(kMainCameraTag)) {
    // A tagged object whose camera is absent or disabled is passed over and the search goes on.
    if (auto* camera = object->GetComponent<Camera>(); camera && camera->enabled) return camera;
  }
  if (auto* renderer = scene.FindSystem<Renderer>()) {
    for (Camera* camera : renderer->cameras()) {
      if (camera->isActiveAndEnabled()) return camera;
    }
  }
  return nullptr;
}

void Camera::OnEnable() {
  // The renderer keeps the live cameras so that it need not walk the scene for them.
  if (auto* renderer = scene().FindSystem<Renderer>()) renderer->AddLiveCamera(*this);
}

void Camera::OnDisable() {
  if (auto* renderer = scene().FindSystem<Renderer>()) renderer->RemoveLiveCamera(*this);
}

int Camera::pixelWidth() const {
  auto* renderer = scene().FindSystem<Renderer>();
  return renderer ? renderer->screenWidth() : kDefaultScreenWidth;
}

int Camera::pixelHeight() const {
  auto* renderer = scene().FindSystem<Renderer>();
  return renderer ? renderer->screenHeight() : kDefaultScreenHeight;
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4 Camera::viewMatrix() const {
  // The flip comes last: a point 5 m ahead has z = 5 in the camera's own frame and -5 in view
  // space.
  return kFlipZ * glm::inverse(CameraToWorld(transform()));
}

Matrix4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector4 clip = projectionMatrix() * viewMatrix() * Vector4(world, 1);
  float depthAhead = clip.w;  // w is the distance along the camera's forward axis
  // Keeps the division finite for points in the camera's plane, while copysign preserves the side
  // they lie on.
  float w = std::abs(clip.w) < 1e-6f ? std::copysign(1e-6f, clip.w) : clip.w;
  Vector2 ndc{clip.x / w, clip.y / w};
  // Maps -1..1 to 0..width, so ndc.x = 0 on a 1920-pixel screen gives 960.
  return {(ndc.x + 1) * 0.5f * static_cast<float>(pixelWidth()),
          (ndc.y + 1) * 0.5f * static_cast<float>(pixelHeight()), depthAhead};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector2 ndc{screen.x / static_cast<float>(pixelWidth()) * 2 - 1,
              screen.y / static_cast<float>(pixelHeight()) * 2 - 1};
  // Half the height of the view at that distance: with a 60 degree field of view and z = 10,
  // tan(30°) * 10 is about 5.77 m. Both axes scale with z, so z = 0 returns the camera's position
  // for every pixel.
  float halfHeight = std::tan(glm::radians(fieldOfView) / 2) * screen.z;
  Vector3 local{ndc.x * halfHeight * aspect(), ndc.y * halfHeight, screen.z};
  return Vector3(CameraToWorld(transform()) * Vector4(local, 1));
}

}  // namespace rw
