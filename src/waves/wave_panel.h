#pragma once

// The dark panel behind the wave counters: a scripted level runs no waves until its hold-out
// starts, and an empty panel at the top of the screen reads as a broken HUD.

#include "platform/scene.h"

namespace rw {

class Image;
class Text;
template <class T>
class Schema;

/// Shows `panel` only while `waveText` has something to say.
class WavePanel : public Component {
 public:
  Ref<Image> panel;
  /// The wave counter the wave managers write, empty until the first wave.
  Ref<Text> waveText;

  static void Describe(Schema<WavePanel>& s);

  void OnFirstFrame() override { Follow(); }
  void LateTick() override { Follow(); }

 private:
  void Follow();
};

}  // namespace rw
