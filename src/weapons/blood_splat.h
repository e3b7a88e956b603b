#pragma once

#include "platform/scene.h"
#include "platform/schema/template_ref.h"

namespace rw {

template <class T>
class Schema;

/// The stain a hit's spray leaves on the level: on its first frame the spray looks for the
/// surface behind the struck point (along the way the shot went, else straight down) and
/// lays a copy of `stain` flat on it for `seconds`, outliving the short spray. The stain is
/// a tree of its own so that sprays and stains are each reused whole.
class BloodSplat : public Component {
 public:
  TemplateRef stain;
  float reach = 3;       ///< metres searched for a surface, > 0
  float seconds = 25;    ///< how long the stain stays, > 0
  float minSize = 0.35;  ///< metres across, drawn at random between the two
  float maxSize = 0.8f;

  static void Describe(Schema<BloodSplat>& s);

  void OnFirstFrame() override;
};

}  // namespace rw
