#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/layer_mask.h"
#include "platform/math.h"
#include "platform/rendering/material.h"
#include "platform/rendering/post_process.h"
#include "platform/scene/component.h"

namespace rw {

template <class T>
class Schema;

inline constexpr std::string_view kMainCameraTag = "MainCamera";

enum class CameraClear {
  Color,      ///< fills the view with the background colour first
  DepthOnly,  ///< draws over what earlier cameras drew (a weapon camera)
};

/// A perspective view from its object along the object's forward (+z) axis.
class Camera : public Component {
 public:
  float fieldOfView = 60;      ///< vertical, degrees, in (0, 180)
  float nearClipPlane = 0.1f;  ///< metres, > 0
  float farClipPlane = 500;    ///< metres, > nearClipPlane
  Color backgroundColor{0.18f, 0.2f, 0.24f, 1};
  CameraClear clearFlags = CameraClear::Color;
  LayerMask cullingMask = LayerMask::Everything();  ///< the layers this camera draws
  float depth = 0;  ///< cameras draw in increasing depth; later ones draw over earlier ones
  /// Screen effects; shared with every camera that holds the same profile. Null: none.
  std::shared_ptr<PostProcessProfile> postProcessProfile;

  static void Describe(Schema<Camera>& s);

  /// The camera of the first active object tagged "MainCamera", else the first enabled
  /// camera the scene's renderer drew with, else null.
  static Camera* main(Scene& scene);

  /// Pixels of the screen the camera draws to (the renderer's screen size).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  /// World point to screen pixels (origin bottom-left, y up) with z the distance in metres
  /// in front of the camera along its forward axis. Points behind the camera are projected
  /// through the same matrices (mirrored), with a negative z.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// Screen pixel and distance in front of the camera back to a world point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;

  /// World to view space in GL convention (camera looking down -z).
  Matrix4 viewMatrix() const;
  Matrix4 projectionMatrix() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rw
