/*
 * Detects hits by comparing the player's health with the value from the previous frame, and fades
 * two images through their alpha. On a drop, LateTick has MarkAttacker place the mark and reset
 * its age, from which the fade follows. ShowPulse works from the current health and a running
 * clock.
 */
#include "player/vitals_feedback.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/math.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/player.h"

namespace rw {
namespace {

constexpr float kPulsesPerSecond = 1.3f;

void SetAlpha(Image& image, float alpha) {
  image.color.a = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace

void VitalsFeedback::OnFirstFrame() {
  // Without this starting value lastHealth_ would be 0, and damage before the first LateTick would
  // go unnoticed.
  if (const Player* p = player.get()) lastHealth_ = p->health;
  if (Image* mark = damageMarker.get()) SetAlpha(*mark, 0);
  if (Image* pulse = lowHealthPulse.get()) SetAlpha(*pulse, 0);
}

void VitalsFeedback::LateTick() {
  const Player* p = player.get();
  if (!p) return;
  // Unscaled, so the fade and the beat keep real time whatever the game's time scale.
  const float dt = scene().time().unscaledDeltaTime;
  if (p->health < lastHealth_ && !p->dead) MarkAttacker(p->object());
  lastHealth_ = p->health;

  markerAge_ += dt;
  if (Image* mark = damageMarker.get()) {
    // With 1.2 seconds, an age of 0.6 gives alpha 0.5. The initial age of 1e9 clamps to 0, so no
    // mark shows before the first hit.
    SetAlpha(*mark, 1.0f - markerAge_ / std::max(1e-3f, markerSeconds));
  }
  pulseClock_ += dt;
  ShowPulse(p->health, p->dead);
}

void VitalsFeedback::MarkAttacker(const SceneObject& body) {
  Image* mark = damageMarker.get();
  RectTransform* rect = mark ? mark->rectTransform() : nullptr;
  if (!rect) return;
  const Vector3 at = body.transform.position();
  scene().FindAllWithTag("Zombie", zombies_);
  const SceneObject* nearest = nullptr;
  float best = attackerReach;
  for (const SceneObject* zombie : zombies_) {
    float distance = glm::distance(zombie->transform.position(), at);
    if (distance <= best) {
      best = distance;
      nearest = zombie;
    }
  }
  // With no zombie in reach, an earlier mark keeps its place and goes on fading.
  if (!nearest) return;
  // The attacker in the body's own frame: +z ahead, +x to the right.
  Vector3 local = glm::inverse(body.transform.rotation()) * (nearest->transform.position() - at);
  float angle = std::atan2(local.x, local.z);
  // Straight ahead the angle is 0 and the mark sits at (0, 380); a zombie directly to the right
  // gives a quarter turn and (380, 0).
  rect->anchoredPosition = Vector2(std::sin(angle), std::cos(angle)) * markerRadius;
  markerAge_ = 0;
}

void VitalsFeedback::ShowPulse(int health, bool dead) {
  Image* pulse = lowHealthPulse.get();
  if (!pulse) return;
  const float threshold = std::max(1.0f, lowHealthThreshold);
  if (dead || static_cast<float>(health) >= threshold) {
    SetAlpha(*pulse, 0);
    return;
  }
  // Stronger the nearer death: from a soft beat at the threshold to a heavy one at zero.
  const float danger = 1.0f - std::max(0.0f, static_cast<float>(health)) / threshold;
  const float beat = 0.5f + 0.5f * std::sin(pulseClock_ * kPulsesPerSecond * 6.2831853f);
  // At health 7 of 35, danger is 0.8, so the alpha swings between about 0.32 and 0.7.
  SetAlpha(*pulse, (0.3f + 0.5f * danger) * (0.45f + 0.55f * beat));
}

}  // namespace rw
