#pragma once

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_paint.h"

namespace rw {

/// A text label drawn inside its rectangle. It does not catch pointers unless asked.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;     ///< UTF-8; "\n" breaks lines
  float fontSize = 32;  ///< UI units per line of the font, > 0
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Breaks lines between words to fit the rectangle's width.
  bool wrap = true;

  static void Describe(Schema<Text>& s);

  void Paint(UiPaint& paint) const override;
};

}  // namespace rw
