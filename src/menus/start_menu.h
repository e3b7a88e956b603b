#pragma once

// The menu scene's stand-in front page until the full menu exists: its buttons start play
// scenes through the loader.

#include <string>

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;

class StartMenu : public Component {
 public:
  static void Describe(Schema<StartMenu>& s);

  /// Runs the store's first-run set-up, as every menu build does.
  void OnFirstFrame() override;

  /// Loads `scene` through the loader and hides this menu.
  void PlayGame(std::string scene);
};

}  // namespace rw
