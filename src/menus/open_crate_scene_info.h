#pragma once

#include "platform/scene.h"

namespace rw {

class Animator;

template <class T>
class Schema;

/// Marks the crate-opening scenery's crate and the place the won item is shown.
class OpenCrateSceneInfo : public Component {
 public:
  static void Describe(Schema<OpenCrateSceneInfo>& s);

  Ref<Animator> crateAnimator;
  Ref<Transform> CrateGunHolder;
};

}  // namespace rw
