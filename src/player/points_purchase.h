#pragma once

#include "platform/scene.h"

namespace rw {

/// What the player buys away with points on a room-adaptive survival map, found on the
/// object of a "SurvivalBaricade" offer volume. The barricade implements it.
class PointsPurchase : public Component {
 public:
  /// Points it takes.
  virtual int price() const = 0;
  /// Bought already: it opens, and takes no points again.
  virtual bool sold() const = 0;
  /// Opens it; run as a routine of the buyer once the points are taken.
  virtual Routine Open() = 0;
};

}  // namespace rw
