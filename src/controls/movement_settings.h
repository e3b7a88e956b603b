#pragma once

#include "platform/input.h"
#include "platform/math.h"

namespace rw {

template <class T>
class Schema;

/// The body's speeds and what modifies them. Speeds in metres per second.
class MovementSettings {
 public:
  bool useJoystick = true;  ///< kept for content; movement never reads it
  float ForwardSpeed = 8;   ///< target speed when the input has a forward component
  float BackwardSpeed = 4;  ///< target speed when the input has a backward component
  float StrafeSpeed = 4;    ///< target speed for purely sideways input
  float RunMultiplier = 2;
  float aimMultiplier = 0.5f;
  float healMultiplier = 0.3f;
  bool aiming = false;
  bool healing = false;
  Key RunKey = Key::LeftShift;  ///< kept for content; sprint arrives through `run`
  float JumpForce = 30;         ///< upward impulse of a jump, newton-seconds
  /// Push factor by ground slope in degrees: full up to flat ground, none on a wall.
  Curve SlopeCurveModifier{{{-90, 1}, {0, 1}, {90, 0}}};
  float CurrentTargetSpeed = 8;
  bool run = false;  ///< sprint requested
  bool m_Running = false;

  static void Describe(Schema<MovementSettings>& s);

  /// Picks the target speed for a stick input (x right, y forward, each -1 to 1). An input
  /// of (near) zero length keeps the last target speed and sprint state.
  void UpdateDesiredTargetSpeed(Vector2 input);
  /// Sprint is in effect.
  bool Running() const { return m_Running; }
};

/// Ground probing and air behaviour of the body. Distances in metres.
class AdvancedSettings {
 public:
  /// Reach of the ground probe below the capsule's lower sphere, >= 0.
  float groundCheckDistance = 0.01f;
  /// Reach of the probe that keeps a body on the ground off steps and down slopes, >= 0.
  float stickToGroundHelperDistance = 0.5f;
  float slowDownRate = 20;  ///< kept for content; movement never reads it
  /// Pushing and momentum turning also while airborne.
  bool airControl = false;
  /// Share of the capsule radius the probe sphere is narrower by, 0 to 1.
  float shellOffset = 0;

  static void Describe(Schema<AdvancedSettings>& s);
};

}  // namespace rw
