// The bot's touches: the left thumb on the movement stick, the right thumb on the look
// field (down on the fire stick beneath it while shooting), and taps on buttons.

#include <algorithm>
#include <cmath>

#include "app/autoplay.h"
#include "controls/rigidbody_first_person_controller.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace rw {
namespace {

constexpr float kLookGain = 0.35f;     // share of the aim error corrected per 1/60 s
constexpr float kMaxLookSpeed = 3600;  // pixels of look drag per second
constexpr float kLookReanchor = 250;   // pixels from where the thumb went down

float YawOf(Vector3 v) {
  return glm::degrees(std::atan2(v.x, v.z));
}
float PitchOf(Vector3 v) {
  return glm::degrees(std::asin(std::clamp(-glm::normalize(v).y, -1.0f, 1.0f)));
}

}  // namespace

void Autoplay::Hold(Finger finger, Vector2 position) {
  Held& held = fingers_[finger];
  if (!held.down) {
    input_.TouchDown(finger, position, now());
    held = {true, position, position};
  } else if (glm::distance(held.position, position) > 0.01f) {
    input_.TouchMove(finger, position, now());
    held.position = position;
  }
}

void Autoplay::Release(Finger finger) {
  Held& held = fingers_[finger];
  if (!held.down) return;
  input_.TouchUp(finger, held.position, now());
  held.down = false;
  if (finger == kThumbFinger) thumb_ = Thumb::kUp;
}

void Autoplay::ReleaseAll() {
  Release(kMoveFinger);
  Release(kThumbFinger);
  walking_ = false;
}

void Autoplay::StopWalking() {
  Release(kMoveFinger);
  walking_ = false;
}

void Autoplay::Steer(SceneObject& playerObject, Vector3 direction, bool sprint) {
  SceneObject* stick = Named(playerObject, "MoveJoystick");
  const RectTransform* rect = stick ? stick->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  direction.y = 0;
  if (glm::length(direction) < 1e-3f) return;
  walking_ = true;
  // The stick's axes are the body's right and forward.
  const Vector3 forward = playerObject.transform.forward();
  const Vector3 right = playerObject.transform.right();
  Vector2 push{glm::dot(direction, right), glm::dot(direction, forward)};
  push = glm::normalize(push);
  // Straight up to the rim asks for a sprint.
  if (sprint && push.y > 0.9f) push = {0, 1.2f};
  Held& held = fingers_[kMoveFinger];
  if (!held.down) {
    // The stick comes to where the thumb lands; the push follows on the next frame.
    Hold(kMoveFinger, rect->screenRect().center());
    return;
  }
  const float radius = rect->screenRect().size().x * 0.5f;
  Hold(kMoveFinger, held.anchor + push * radius);
}

void Autoplay::Look(SceneObject& playerObject, Vector3 target, bool fire) {
  const Camera* camera = playerObject.GetComponentInChildren<Camera>();
  const auto* body = playerObject.GetComponent<RigidbodyFirstPersonController>();
  SceneObject* field = Named(playerObject, "LookField");
  if (!camera || !body || !field || !field->activeInHierarchy()) return;
  SceneObject* stick = Named(playerObject, "ShootJoystick");
  if (!stick || !stick->activeInHierarchy()) fire = false;
  const Vector3 eye = camera->transform().position();
  const Vector3 view = camera->transform().forward();
  const Vector3 wanted = target - eye;
  if (glm::length(wanted) < 1e-3f) return;
  const float yawError = DeltaAngle(YawOf(view), YawOf(wanted));
  const float pitchError = PitchOf(wanted) - PitchOf(view);
  aimError_ = glm::degrees(
      std::acos(std::clamp(glm::dot(glm::normalize(wanted), glm::normalize(view)), -1.0f, 1.0f)));

  const float xSensitivity = std::max(0.01f, body->mouseLook.XSensitivity);
  const float ySensitivity = std::max(0.01f, body->mouseLook.YSensitivity);
  // A drag to the right turns right; a drag up looks up, which is negative pitch.
  Vector2 step{yawError / xSensitivity, -pitchError / ySensitivity};
  const float frame = scene_.time().unscaledDeltaTime;
  step *= kLookGain;
  const float maxStep = kMaxLookSpeed * std::clamp(frame, 1.0f / 240, 1.0f / 20);
  step = glm::clamp(step, Vector2{-maxStep}, Vector2{maxStep});

  // The thumb lands on the fire stick to shoot and drags from there to aim; otherwise it
  // lands well inside the field, away from the buttons along its edges. Changing between
  // the two means lifting it, as a player would.
  const Thumb mode = fire ? Thumb::kFiring : Thumb::kLooking;
  Held& thumb = fingers_[kThumbFinger];
  if (thumb.down &&
      (thumb_ != mode || glm::distance(thumb.position, thumb.anchor) > kLookReanchor)) {
    Release(kThumbFinger);
    return;
  }
  if (!thumb.down) {
    const Rect area = field->GetComponent<RectTransform>()->screenRect();
    const Vector2 rest{area.min.x + area.size().x * 0.45f, area.min.y + area.size().y * 0.6f};
    const RectTransform* stickRect = fire ? stick->GetComponent<RectTransform>() : nullptr;
    Hold(kThumbFinger, stickRect ? stickRect->screenRect().center() : rest);
    thumb_ = mode;
    return;
  }
  Hold(kThumbFinger, thumb.position + step);
}

}  // namespace rw
