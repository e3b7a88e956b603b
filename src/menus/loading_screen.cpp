/*
 * Rewrites the label from the number each tick, if a label is set.
 */
#include "menus/loading_screen.h"

#include <string>

#include "platform/ui.h"

namespace rw {

void LoadingScreen::FrameTick() {
  if (loadingText) loadingText->text = std::to_string(loadingProgress);
}

}  // namespace rw
