#pragma once

// The full-screen face of the offline video-ad service: while a video plays it covers the
// game with the placement's panel, a countdown and a skip control.

#include "platform/scene.h"

namespace rw {

class Text;

template <class T>
class Schema;

class VideoAdOverlay : public Component {
 public:
  static void Describe(Schema<VideoAdOverlay>& s);

  /// Shown exactly while a video plays; it catches every touch meant for the game below.
  Ref<SceneObject> panel;
  /// "Video ends in N", N whole seconds rounded up.
  Ref<Text> countdownText;

  void OnCreate() override;
  void FrameTick() override;

  /// The skip control: the viewer closes the video.
  void Skip();
};

}  // namespace rw
