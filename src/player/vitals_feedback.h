#pragma once

#include <vector>

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;
class Image;
class Player;
class RectTransform;

/// What the player's health tells at a glance: a mark at the screen's edge towards the
/// zombie that just struck (ahead is up, behind is down), and a red pulse round the screen
/// while health is low.
class VitalsFeedback : public Component {
 public:
  Ref<Player> player;
  Ref<Image> lowHealthPulse;      ///< its alpha pulses below the threshold
  Ref<Image> damageMarker;        ///< placed on a circle round the screen's centre
  float lowHealthThreshold = 35;  ///< health below which the pulse shows, > 0
  float markerRadius = 380;       ///< UI units from the centre to the mark
  float markerSeconds = 1.2f;     ///< real seconds a mark takes to fade, > 0
  float attackerReach = 4;        ///< metres: the nearest zombie this close is the attacker

  static void Describe(Schema<VitalsFeedback>& s);

  void OnFirstFrame() override;
  void LateTick() override;

 private:
  void MarkAttacker(const SceneObject& body);
  void ShowPulse(int health, bool dead);

  int lastHealth_ = 0;
  float markerAge_ = 1e9f;
  float pulseClock_ = 0;
  std::vector<SceneObject*> zombies_;  // kept between frames to spare the allocation
};

}  // namespace rw
