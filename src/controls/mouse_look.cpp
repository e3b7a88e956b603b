/*
 * Accumulates look input in two target rotations, yaw for the body and pitch for the camera, then
 * writes them to the transforms, eased or at once. Init has to run before the first LookRotation,
 * or the view starts from the default targets instead of the placed pose. Each look update ends by
 * applying the cursor lock, so the lock is only kept up while look updates run.
 */
#include "controls/mouse_look.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/scene.h"

namespace rw {

void MouseLook::Init(const Transform& character, const Transform& camera) {
  m_CharacterTargetRot = character.localRotation;
  m_CameraTargetRot = camera.localRotation;
}

void MouseLook::LookRotation(Transform& character, Transform& camera) {
  const float yaw = lookAxis.x * XSensitivity;
  const float pitch = lookAxis.y * YSensitivity;
  m_CharacterTargetRot = m_CharacterTargetRot * Euler(0, yaw, 0);
  // Negated because a positive turn about x looks down, while positive lookAxis.y looks up.
  m_CameraTargetRot = m_CameraTargetRot * Euler(-pitch, 0, 0);
  if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);

  const Quaternion cameraTarget = glm::normalize(m_CameraTargetRot);
  if (smooth) {
    // With smoothTime 5 and a 0.02 s frame, a tenth of the remaining turn is covered.
    const float fraction = smoothTime * character.object().scene().time().deltaTime;
    character.localRotation = Slerp(character.localRotation, m_CharacterTargetRot, fraction);
    camera.localRotation = Slerp(camera.localRotation, cameraTarget, fraction);
  } else {
    character.localRotation = m_CharacterTargetRot;
    camera.localRotation = cameraTarget;
  }

  if (Input* input = Input::Of(character.object().scene())) UpdateCursorLock(*input);
}

// Dividing by w leaves x as the tangent of half the pitch: x = 1 reads as 90 degrees, and a limit
// of 60 brings it back to tan 30, about 0.577.
Quaternion MouseLook::ClampRotationAroundXAxis(Quaternion q) const {
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1;
  // Twice the arc tangent of x, in degrees: the pitch of the scaled rotation.
  float angle = std::atan(q.x) * 114.59156f;
  angle = std::clamp(angle, MinimumX, MaximumX);
  q.x = std::tan(angle * 0.008726646f);
  return q;
}

void MouseLook::SetCursorLock(bool value, Input* input) {
  lockCursor = value;
  if (!lockCursor && input) {
    input->SetCursorLockState(CursorLockMode::None);
    input->SetCursorVisible(true);
  }
}

void MouseLook::UpdateCursorLock(Input& input) {
  if (lockCursor) InternalLockUpdate(input);
}

void MouseLook::InternalLockUpdate(Input& input) {
  if (input.GetKeyUp(Key::Escape)) {
    m_cursorIsLocked = false;
  } else if (input.GetMouseButtonUp(MouseButton::Left)) {
    m_cursorIsLocked = true;
  }
  input.SetCursorLockState(m_cursorIsLocked ? CursorLockMode::Locked : CursorLockMode::None);
  input.SetCursorVisible(!m_cursorIsLocked);
}

}  // namespace rw
