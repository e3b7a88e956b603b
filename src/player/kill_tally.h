#pragma once

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;
class Player;
class Text;

/// The player's kills and head shots on the HUD; a number that changes swells and eases
/// back to its size, so the count catches the eye without being read.
class KillTally : public Component {
 public:
  Ref<Player> player;
  Ref<Text> kills;
  Ref<Text> headShots;
  /// The number's size at the top of its pop, >= 1.
  float popScale = 1.6f;
  /// Game seconds a pop lasts, > 0.
  float popSeconds = 0.4f;

  static void Describe(Schema<KillTally>& s);

  void LateTick() override;

 private:
  struct Count {
    int shown = -1;  // none yet
    float age = 1e9f;
  };

  void Show(Text* label, int value, Count& count, float seconds) const;

  Count kills_;
  Count headShots_;
};

}  // namespace rw
