#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/scene/pointer_event.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_system.h"

namespace rw {

class EventSystem;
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

/// What RaycastAll finds, in lists lent by the scene's event system while this lives.
/// Walks that nest (a handler handing the pointer on again) each get lists of their own,
/// and all are kept, so a walk on every touch allocates nothing once they have grown.
/// Without an event system it holds lists of its own.
class HitsUnder {
 public:
  HitsUnder(const Scene& scene, Vector2 screenPoint);
  ~HitsUnder();
  HitsUnder(const HitsUnder&) = delete;
  HitsUnder& operator=(const HitsUnder&) = delete;

  const std::vector<RaycastResult>& hits() const { return lists_->hits; }
  auto begin() const { return hits().begin(); }
  auto end() const { return hits().end(); }

  struct Lists {
    std::vector<RaycastResult> hits;
    std::vector<Graphic*> drawOrder;
  };

 private:
  EventSystem* system_;
  Lists own_;
  Lists* lists_;
};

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
  friend class HitsUnder;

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
  SceneObject* FrontMost(Vector2 position);
  bool CloseOpenLists(SceneObject* pressed);

  Pointer* Find(int pointerId);
  const Pointer* Find(int pointerId) const;
  Pointer& Track(int pointerId);
  void Forget(int pointerId);

  Scene& scene_;
  // By pointer id; a list rather than a map, so that presses allocate nothing once it has
  // held as many pointers as are ever down at once.
  std::vector<std::pair<int, Pointer>> pointers_;
  // The draw order as last walked, kept so that a walk per pointer move allocates nothing;
  // closing lists runs handlers, so it walks into a list of its own.
  std::vector<Graphic*> hitOrder_;
  std::vector<Graphic*> listOrder_;
  // Lent to HitsUnder by depth of nesting; boxed so that lent lists stay put as it grows.
  std::vector<std::unique_ptr<HitsUnder::Lists>> lentLists_;
  std::size_t listsLent_ = 0;
};

}  // namespace rw
