#pragma once

#include "platform/scene.h"

namespace rw {

class Text;

template <class T>
class Schema;

/// A label that shows an authored number every frame.
class LoadingScreen : public Component {
 public:
  static void Describe(Schema<LoadingScreen>& s);

  Ref<Text> loadingText;
  int loadingProgress = 0;

  void FrameTick() override;
};

}  // namespace rw
