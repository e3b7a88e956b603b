#pragma once

#include "platform/math.h"

namespace rw {

template <class T>
class Schema;
class Input;
class Transform;

/// Turns the body about the vertical axis and the camera about its local x axis by the look
/// delta, with a clamp on pitch and optional easing, and keeps the cursor lock in step with
/// Escape (unlock) and the left mouse button (lock). Owned by the body controller.
class MouseLook {
 public:
  float XSensitivity = 2.0f;  ///< degrees of yaw per unit of lookAxis.x
  float YSensitivity = 2.0f;  ///< degrees of pitch per unit of lookAxis.y
  bool clampVerticalRotation = true;
  float MinimumX = -90;  ///< degrees; negative looks up
  float MaximumX = 90;   ///< degrees; positive looks down
  bool smooth = false;
  float smoothTime = 5.0f;  ///< share of the remaining turn eased per second, > 0
  bool lockCursor = true;
  Quaternion m_CharacterTargetRot{1, 0, 0, 0};
  /// Not normalised after the pitch clamp; normalised where it is applied.
  Quaternion m_CameraTargetRot{1, 0, 0, 0};
  bool m_cursorIsLocked = true;
  /// This frame's look delta: x turns right, y looks up. Its writer overwrites it every frame.
  Vector2 lookAxis{0, 0};

  static void Describe(Schema<MouseLook>& s);

  /// Takes both target rotations from the current local rotations.
  void Init(const Transform& character, const Transform& camera);
  /// One look update; `character`'s scene gives the frame time and the input.
  void LookRotation(Transform& character, Transform& camera);
  /// `q` with its rotation about x limited to [MinimumX, MaximumX], scaled to w = 1.
  Quaternion ClampRotationAroundXAxis(Quaternion q) const;

  /// Turning the lock management off unlocks and shows the cursor at once.
  void SetCursorLock(bool value, Input* input);
  void UpdateCursorLock(Input& input);
  void InternalLockUpdate(Input& input);
};

}  // namespace rw
