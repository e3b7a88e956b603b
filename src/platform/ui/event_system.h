#pragma once

#include <map>
#include <vector>

#include "platform/math.h"
#include "platform/scene/pointer_event.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_system.h"

namespace rw {

class Graphic;
class Scene;
class SceneObject;
struct InputEvent;

enum class PointerEventKind { Down, Up, Click, Drag, Enter, Exit };

/// One element under a screen point.
struct RaycastResult {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  Vector2 screenPosition{0, 0};
};

/// Every raycast-target element under a screen point (pixels), front to back, one entry
/// per object.
std::vector<RaycastResult> RaycastAll(const Scene& scene, Vector2 screenPoint);

/// The object that takes the events of a pointer over `hit`: the nearest of it and its
/// ancestors with a live component other than layout and pictures (RectTransform,
/// Canvas, Image, Text), so a press on a button's label or a slider's handle reaches the
/// control. Null when there is none.
SceneObject* HandlerFor(SceneObject* hit);

/// Runs the handler for `kind` on every live component of `target`. False when the
/// object is inactive, so nothing could receive it.
bool Execute(SceneObject& target, PointerEventKind kind, PointerEvent& event);

/// Delivers pointer events from the scene's Input to the UI: for each finger and mouse
/// button, down, up and drag go to the element pressed, a click when the pointer is
/// released over the element it went down on, enter and exit as the element under the
/// pointer changes. The element is the handler (HandlerFor) of the front-most hit. The
/// mouse is ignored while the cursor is locked.
class EventSystem final : public SceneSystem {
 public:
  explicit EventSystem(Scene& scene) : scene_(scene) {}

  static EventSystem& Install(Scene& scene);
  static EventSystem* Of(const Scene& scene);

  void DeliverUiEvents() override;

  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const {
    return rw::RaycastAll(scene_, screenPoint);
  }
  /// The element a pointer is pressing, or null.
  SceneObject* pressedObject(int pointerId) const;
  /// The front-most element under a pointer that is down (or under the mouse), or null.
  SceneObject* hoveredObject(int pointerId) const;
  /// Until the pointer is released, its drags go to `target` instead of the element it
  /// pressed (which still gets the release and the click). For a control that hands a
  /// press over to another, such as a touch area summoning a joystick. Ignored for a
  /// pointer that is not down.
  void SetDragTarget(int pointerId, SceneObject& target);

 private:
  struct Pointer {
    Vector2 position{0, 0};
    Vector2 pressPosition{0, 0};
    Ref<SceneObject> pressed;
    Ref<SceneObject> dragTarget;  // null: the pressed element
    Ref<SceneObject> hovered;
    bool down = false;
    bool swallowed = false;  // the press only closed an open list
  };

  void Handle(const InputEvent& event);
  void Press(int pointerId, Vector2 position);
  void MoveTo(int pointerId, Vector2 position);
  void Release(int pointerId, Vector2 position, bool cancelled);
  void Hover(Pointer& pointer, SceneObject* top, PointerEvent& event);
  PointerEvent EventFor(int pointerId, const Pointer& pointer, Vector2 delta) const;
  SceneObject* FrontMost(Vector2 position) const;
  bool CloseOpenLists(SceneObject* pressed);

  Scene& scene_;
  std::map<int, Pointer> pointers_;
};

}  // namespace rw
