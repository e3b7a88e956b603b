#pragma once

// The UI toolkit: screen-overlay canvases of rectangles laid out by anchors, images, text
// labels, buttons, sliders and dropdowns, and the event system that delivers pointer
// events to them. Layout, raycasts and events work headless; drawing goes through a
// UiPainter (UiPass, an overlay of the renderer).

#include <string>

#include "platform/scene/pointer_event.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_handlers.h"
#include "platform/ui/ui_pass.h"

namespace rw {

class ComponentRegistry;
class Scene;

/// A new active object with a RectTransform, under `parent` when given.
RectTransform& CreateUiObject(Scene& scene, std::string name, RectTransform* parent = nullptr);
/// A new top-level object with a RectTransform and a Canvas.
Canvas& CreateCanvas(Scene& scene, std::string name);

/// Registers RectTransform, Canvas, Image, Text, Button, Slider and Dropdown for content.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace rw
