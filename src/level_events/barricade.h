#pragma once

// Rubble on a room-adaptive survival map that the player buys away with points: once
// bought it sinks into the ground and is removed, and the navigation mesh opens the way
// it blocked.

#include "common/content_errors.h"
#include "platform/scene.h"
#include "player/points_purchase.h"

namespace rw {

class BoxCollider;
class ContentFindings;
template <class T>
class Schema;

/// The barricade's own object is the offer volume (tagged "SurvivalBaricade", a trigger
/// on the trigger layer, so it never stops a shot); the first solid box collider at or
/// below it blocks the way.
class Barricade : public PointsPurchase {
 public:
  static void Describe(Schema<Barricade>& s);
  static void CheckContent(const Barricade& barricade, ContentFindings& findings);

  /// Set when the barricade starts to sink; a second start of Disable does nothing.
  bool disable = false;
  /// Points needed to remove it.
  int cost = 5;
  /// Removed at once when the barricade is bought; optional.
  Ref<SceneObject> destroyObj;

  /// Sinks the barricade at 1 m/s along its own down axis and removes it at height -10.
  /// Run as a routine of the buyer (the player), which keeps it going while it sinks.
  Routine Disable();
  /// Switches the blocking collider off 0.5 s after the start, and opens the navigation
  /// mesh where it stood.
  Routine DisableCollider();

  int price() const override { return cost; }
  bool sold() const override { return disable; }
  Routine Open() override { return Disable(); }

  /// The first solid box collider at or below the barricade, depth first; null if none.
  BoxCollider* BlockingCollider() const;

 private:
  void OpenNavigation(const BoxCollider& blocker);

  ContentErrors contentErrors_;
};

}  // namespace rw
