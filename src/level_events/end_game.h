#pragma once

// The volume at the end of a scripted level: the player walking in returns to the menu,
// which opens on its win screen.

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;

class EndGame : public Component {
 public:
  static void Describe(Schema<EndGame>& s);

  void OnTriggerEnter(Collider& other) override;

  /// The level has been won; the menu is loading.
  bool finished() const { return finished_; }

 private:
  bool finished_ = false;
};

}  // namespace rw
