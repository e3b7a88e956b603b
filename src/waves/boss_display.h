#pragma once

// The HUD's word on bosses: a banner and a sound when one arrives, and a bar at the top of
// the screen that empties with the health of the bosses alive and goes with the last one.

#include <string>
#include <vector>

#include "platform/scene.h"

namespace rw {

class AudioSource;
class Image;
class Text;
class Zombie;
template <class T>
class Schema;

class BossDisplay : public Component {
 public:
  /// Shown while a boss lives: the bar with its frame and name.
  Ref<SceneObject> bar;
  /// Filled by the health the living bosses have left of what they arrived with.
  Ref<Image> fill;
  /// The boss's kind ("BRUTE"), or how many live when there are more.
  Ref<Text> bossName;
  /// "BOSS: BRUTE", shown for `bannerSeconds` from the arrival.
  Ref<Text> banner;
  Ref<AudioSource> arrivalSound;
  /// Game seconds the banner stays, > 0.
  float bannerSeconds = 3;

  static void Describe(Schema<BossDisplay>& s);
  /// The display on the player's HUD while the HUD is shown, or null: the HUD of a dead
  /// player is hidden, and a boss arriving then goes unannounced.
  static BossDisplay* Of(Scene& scene);

  void OnCreate() override;
  void LateTick() override;
  /// `boss` is a zombie just created from a boss template.
  void BossArrived(SceneObject& boss);

 private:
  struct Tracked {
    Ref<Zombie> zombie;
    int fullHealth = 0;
  };

  /// Forgets bosses that died or were removed; true when any went.
  bool ForgetGone();
  void ShowBar(bool countChanged);
  void ShowBanner(float seconds);

  std::vector<Tracked> bosses_;
  float bannerAge_ = 0;
};

}  // namespace rw
