#pragma once

namespace rw {

/// How the player fires, from the stored "AutomaticShoot" (the settings screen's control
/// scheme): 1 automatic, 2 semi-automatic, anything else manual.
struct FiringScheme {
  bool automaticShoot = false;      ///< fires by itself whenever the view is on a zombie
  bool semiAutomaticShoot = false;  ///< fires by itself at zombies while aiming
  /// The fire joystick is hidden (automatic); otherwise it is shown in survival levels and
  /// left as authored for level and tutorial players.
  bool hideFireJoystick = false;
};

FiringScheme FiringSchemeFor(int storedAutomaticShoot);

}  // namespace rw
