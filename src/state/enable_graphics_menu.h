#pragma once

#include "platform/scene.h"
#include "platform/schema/template_ref.h"

namespace rw {

template <class T>
class Schema;

/// The in-level settings button: the first press creates the settings screen from its
/// template, later presses show that same screen again (it hides itself when closed).
class EnableGraphicsMenu : public Component {
 public:
  TemplateRef graphicsMenuPrefab;
  /// The screen, once created.
  Ref<SceneObject> graphicsMenu;
  bool firstEnable = true;

  static void Describe(Schema<EnableGraphicsMenu>& s);

  void EnableGraphics();
};

}  // namespace rw
