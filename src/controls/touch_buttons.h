#pragma once

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;
class Animator;
class RigidbodyFirstPersonController;

/// A hold button: `Pressed` while a pointer is down on it.
class FixedButton : public Component {
 public:
  bool Pressed = false;

  void OnPointerDown(PointerEvent&) override { Pressed = true; }
  void OnPointerUp(PointerEvent&) override { Pressed = false; }
};

/// Sprints while a finger rests on it, also when the finger slid onto it from elsewhere.
class SprintButton : public Component {
 public:
  bool sprinting = false;
  Ref<RigidbodyFirstPersonController> playerController;

  static void Describe(Schema<SprintButton>& s);

  void OnPointerEnter(PointerEvent&) override { sprinting = true; }
  void OnPointerExit(PointerEvent&) override { sprinting = false; }
  void OnPointerUp(PointerEvent&) override { sprinting = false; }
  void FrameTick() override;
};

/// Holds a reference to the player's animator for content; no behaviour of its own. Content
/// knows it as "AnimatorController" (the platform's animation controller asset has the
/// class name).
class AnimatorControllerComponent : public Component {
 public:
  Ref<Animator> playerAnimator;

  static void Describe(Schema<AnimatorControllerComponent>& s);
};

}  // namespace rw
