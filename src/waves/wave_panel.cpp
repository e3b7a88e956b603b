/*
 * Shows the panel image while the wave text is non-empty, writing its enabled flag only on a
 * change.
 */
#include "waves/wave_panel.h"

#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rw {

void WavePanel::Follow() {
  Image* image = panel.get();
  const Text* text = waveText.get();
  if (!image || !text) return;
  const bool shown = !text->text.empty();
  if (bool(image->enabled) != shown) image->enabled = shown;
}

}  // namespace rw
