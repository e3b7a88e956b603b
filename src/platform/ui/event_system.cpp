/*
 * Turns the frame's input events into pointer events on UI objects. DeliverUiEvents passes input
 * to Handle, which routes it to Press, MoveTo or Release; these find the front-most graphic under
 * the point, climb to the nearest object that can handle it and call its components through
 * Execute. What must last between events is kept in pointers_, one entry per tracked pointer,
 * sorted by id. RaycastAll and HitsUnder offer the same hit test as a full list of objects.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tree.h"

namespace rw {
namespace {

// The left button's id also stands for the mouse itself, so a mouse move causes one enter or exit
// rather than one per button.
constexpr int kMouseHoverPointer = MousePointerId(MouseButton::Left);

// Fingers and the mouse as a whole hover; the extra mouse buttons only press.
bool Hovers(int pointerId) {
  return pointerId >= 0 || pointerId == kMouseHoverPointer;
}

bool IsMove(const InputEvent& event) {
  return event.kind == InputEvent::Kind::MouseMove || event.kind == InputEvent::Kind::TouchMove;
}

bool SamePointer(const InputEvent& a, const InputEvent& b) {
  // Touch moves must also come from the same finger; mouse moves need no such check.
  return a.kind == b.kind && (a.kind == InputEvent::Kind::MouseMove || a.fingerId == b.fingerId);
}

// Layout and pictures never act on pointers; any other component may.
bool IsDecoration(const Component& component) {
  // Tested first because a Dropdown is also a Graphic and would otherwise count as a mere picture,
  // though it handles clicks.
  if (dynamic_cast<const Dropdown*>(&component)) return false;
  return dynamic_cast<const RectTransform*>(&component) ||
         dynamic_cast<const Graphic*>(&component) || dynamic_cast<const Canvas*>(&component);
}

// The raycast targets under a point, front to back, until `visit` returns false;
// `graphics` is left holding the draw order.
template <class Visit>
void VisitHits(const Scene& scene, Vector2 screenPoint, std::vector<Graphic*>& graphics,
               Visit visit) {
  GraphicsInDrawOrder(scene, graphics);
  // The list runs back to front, so walking it in reverse meets the front-most graphic first.
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    Graphic* graphic = *it;
    if (!graphic->raycastTarget || !graphic->HitsScreenPoint(screenPoint)) continue;
    if (!visit(*graphic)) return;
  }
}

// The entry of a list ordered by pointer id at which `id` is or would go.
template <class Pointers>
auto FirstFrom(Pointers& pointers, int id) {
  // A binary search, which works only while the entries stay sorted by id; Track inserts at this
  // place to keep them so.
  return std::lower_bound(pointers.begin(), pointers.end(), id,
                          [](const auto& entry, int key) { return entry.first < key; });
}

template <class Pointers>
auto* FindPointer(Pointers& pointers, int id) {
  // The search may stop at a larger id or at the end: among ids -1 and 3, looking for 2 stops at 3
  // and must give null.
  auto found = FirstFrom(pointers, id);
  return found != pointers.end() && found->first == id ? &found->second : nullptr;
}

}  // namespace

// Climbs from the hit object towards the root and stops at the first object with an active
// component that is not decoration, so a press on a button's label reaches the button. Gives null
// for a null hit or when no object on the way qualifies.
SceneObject* HandlerFor(SceneObject* hit) {
  for (SceneObject* at = hit; at;) {
    for (const auto& component : at->components()) {
      if (component->isActiveAndEnabled() && !IsDecoration(*component)) return at;
    }
    Transform* parent = at->transform.parent();
    at = parent ? &parent->object() : nullptr;
  }
  return nullptr;
}

namespace {

void CollectHits(const Scene& scene, Vector2 screenPoint, HitsUnder::Lists& lists) {
  std::vector<RaycastResult>& hits = lists.hits;
  hits.clear();
  VisitHits(scene, screenPoint, lists.drawOrder, [&](Graphic& graphic) {
    SceneObject* object = &graphic.object();
    // An object with several graphics is listed once, with its front-most one, since the walk goes
    // front to back.
    const bool seen = std::any_of(hits.begin(), hits.end(),
                                  [&](const RaycastResult& hit) { return hit.object == object; });
    if (!seen) hits.push_back({object, &graphic, screenPoint});
    return true;
  });
}

}  // namespace

std::vector<RaycastResult> RaycastAll(const Scene& scene, Vector2 screenPoint) {
  HitsUnder::Lists lists;
  CollectHits(scene, screenPoint, lists);
  return std::move(lists.hits);
}

// Borrows lists from the scene's event system so that repeated queries reuse their storage, or
// uses its own when there is no system. listsLent_ counts those in use, so a query made inside
// another takes the next entry: with one lent it gets index 1, added if the pool holds only one.
// The pool stores pointers, so growing it does not move lists already lent.
HitsUnder::HitsUnder(const Scene& scene, Vector2 screenPoint)
    : system_(EventSystem::Of(scene)), lists_(&own_) {
  if (system_) {
    auto& lent = system_->lentLists_;
    if (system_->listsLent_ == lent.size()) lent.push_back(std::make_unique<Lists>());
    lists_ = lent[system_->listsLent_++].get();
  }
  CollectHits(scene, screenPoint, *lists_);
}

HitsUnder::~HitsUnder() {
  // Only the count goes down, so queries that overlap must end in the reverse order of their
  // start; the lists stay in the pool for the next one.
  if (system_) --system_->listsLent_;
}

// The result tells whether the target was active, not whether a component did anything with the
// event.
bool Execute(SceneObject& target, PointerEventKind kind, PointerEvent& event) {
  if (!target.activeInHierarchy()) return false;
  const auto& components = target.components();
  // Handlers may add components; indices stay valid where iterators would not.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& component = *components[i];
    // Asked at each step, because an earlier handler may have disabled this component.
    if (!component.isActiveAndEnabled()) continue;
    switch (kind) {
      case PointerEventKind::Down:
        component.OnPointerDown(event);
        break;
      case PointerEventKind::Up:
        component.OnPointerUp(event);
        break;
      case PointerEventKind::Click:
        component.OnPointerClick(event);
        break;
      case PointerEventKind::Drag:
        component.OnDrag(event);
        break;
      case PointerEventKind::Enter:
        component.OnPointerEnter(event);
        break;
      case PointerEventKind::Exit:
        component.OnPointerExit(event);
        break;
    }
  }
  return true;
}

EventSystem& EventSystem::Install(Scene& scene) {
  return scene.AddSystem<EventSystem>(scene);
}

EventSystem* EventSystem::Of(const Scene& scene) {
  return scene.FindSystem<EventSystem>();
}

SceneObject* EventSystem::pressedObject(int pointerId) const {
  const Pointer* pointer = Find(pointerId);
  return pointer ? pointer->pressed.get() : nullptr;
}

SceneObject* EventSystem::hoveredObject(int pointerId) const {
  const Pointer* pointer = Find(pointerId);
  return pointer ? pointer->hovered.get() : nullptr;
}

// Sends further drags of a held pointer to another object until its release. The pressed object
// stays the same, so up and click still go there.
void EventSystem::SetDragTarget(int pointerId, SceneObject& target) {
  Pointer* pointer = Find(pointerId);
  if (pointer && pointer->down) pointer->dragTarget = &target;
}

void EventSystem::DeliverUiEvents() {
  const Input* input = Input::Of(scene_);
  if (!input) return;
  const std::vector<InputEvent>& events = input->frameEvents();
  for (std::size_t i = 0; i < events.size(); ++i) {
    // Of a run of moves of one pointer only the last counts: one drag per pointer and run.
    if (IsMove(events[i]) && i + 1 < events.size() && SamePointer(events[i], events[i + 1])) {
      // Positions are absolute, so nothing is lost: from x 8, moves to 10, 14 and 20 become one
      // drag of 12.
      continue;
    }
    const bool mouse = events[i].kind == InputEvent::Kind::MouseMove ||
                       events[i].kind == InputEvent::Kind::MouseButtonDown;
    // Button releases are let through even while the cursor is locked, so a button held when the
    // lock began still comes up.
    if (mouse && input->cursorLockState() == CursorLockMode::Locked) continue;
    Handle(events[i]);
  }
}

void EventSystem::Handle(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::MouseMove:
      // Each button is a pointer of its own, so every held one gets its drag. MoveTo ignores the
      // untracked ones, except the left, which hovers.
      for (int button = 0; button < kMouseButtonCount; ++button) {
        MoveTo(MousePointerId(static_cast<MouseButton>(button)), event.position);
      }
      return;
    case Kind::MouseButtonDown:
      // Brings hover and any running drags to the press position before the new press is handled.
      for (int button = 0; button < kMouseButtonCount; ++button) {
        MoveTo(MousePointerId(static_cast<MouseButton>(button)), event.position);
      }
      Press(MousePointerId(event.button), event.position);
      return;
    case Kind::MouseButtonUp:
      Release(MousePointerId(event.button), event.position, false);
      return;
    case Kind::TouchDown:
      Press(event.fingerId, event.position);
      return;
    case Kind::TouchMove:
      MoveTo(event.fingerId, event.position);
      return;
    case Kind::TouchUp:
    case Kind::TouchCancel:
      Release(event.fingerId, event.position, event.kind == Kind::TouchCancel);
      return;
    case Kind::FocusLost: {
      // Release can remove entries from pointers_, so the held pointers are copied out before the
      // first one is released.
      std::vector<std::pair<int, Vector2>> down;
      for (const auto& [id, pointer] : pointers_) {
        if (pointer.down) down.emplace_back(id, pointer.position);
      }
      for (const auto& [id, position] : down) Release(id, position, true);
      return;
    }
    default:
      return;
  }
}

PointerEvent EventSystem::EventFor(int pointerId, const Pointer& pointer, Vector2 delta) const {
  PointerEvent event;
  event.position = pointer.position;
  event.pressPosition = pointer.pressPosition;
  event.delta = delta;
  event.pointerId = pointerId;
  return event;
}

SceneObject* EventSystem::FrontMost(Vector2 position) {
  // The front-most hit is all a pointer needs; the elements behind it go untested.
  SceneObject* front = nullptr;
  VisitHits(scene_, position, hitOrder_, [&](Graphic& graphic) {
    front = &graphic.object();
    return false;
  });
  // The front-most hit hides what lies behind it: if neither it nor its ancestors handle pointers,
  // the result is null, not the next graphic.
  return HandlerFor(front);
}

void EventSystem::Hover(Pointer& pointer, SceneObject* top, PointerEvent& event) {
  SceneObject* previous = pointer.hovered.get();
  if (previous == top) return;
  // Stored before the handlers run, so hoveredObject already gives the new object inside them.
  pointer.hovered = top;
  if (previous) Execute(*previous, PointerEventKind::Exit, event);
  if (top) Execute(*top, PointerEventKind::Enter, event);
}

// Hides each open list except that of the pressed object, whose own click must still find its list
// open to choose a row. Returns whether a list was closed.
bool EventSystem::CloseOpenLists(SceneObject* pressed) {
  bool closed = false;
  GraphicsInDrawOrder(scene_, listOrder_);
  for (Graphic* graphic : listOrder_) {
    auto* dropdown = dynamic_cast<Dropdown*>(graphic);
    if (!dropdown || !dropdown->expanded() || &dropdown->object() == pressed) continue;
    dropdown->Hide();
    closed = true;
  }
  return closed;
}

void EventSystem::Press(int pointerId, Vector2 position) {
  Pointer& pointer = Track(pointerId);
  // A fresh press counts as no movement, even when the entry still holds an older hover position.
  const Vector2 delta = pointer.down ? position - pointer.position : Vector2{0, 0};
  pointer.position = position;
  pointer.pressPosition = position;
  pointer.down = true;
  SceneObject* top = FrontMost(position);
  PointerEvent event = EventFor(pointerId, pointer, delta);
  if (Hovers(pointerId)) Hover(pointer, top, event);
  // A press that closes a list is used up by doing so: nothing becomes pressed, and no down, up or
  // click follows from it.
  pointer.swallowed = CloseOpenLists(top);
  pointer.pressed = pointer.swallowed ? nullptr : top;
  if (top && !pointer.swallowed) Execute(*top, PointerEventKind::Down, event);
}

void EventSystem::MoveTo(int pointerId, Vector2 position) {
  Pointer* found = Find(pointerId);
  if (!found) {
    // Only the mouse is tracked while nothing is pressed: it can hover.
    if (pointerId != kMouseHoverPointer) return;
    found = &Track(pointerId);
    found->position = position;
  }
  Pointer& pointer = *found;
  const Vector2 delta = position - pointer.position;
  // A pointer that has not moved keeps its hovered object. With none hovered the search runs
  // again, which also lets a newly tracked mouse, whose delta is zero, enter what lies under it.
  if (delta == Vector2{0, 0} && pointer.hovered) return;
  pointer.position = position;
  PointerEvent event = EventFor(pointerId, pointer, delta);
  if (Hovers(pointerId)) Hover(pointer, FrontMost(position), event);
  if (pointer.down && delta != Vector2{0, 0}) {
    SceneObject* target = pointer.dragTarget ? pointer.dragTarget.get() : pointer.pressed.get();
    if (target) Execute(*target, PointerEventKind::Drag, event);
  }
}

void EventSystem::Release(int pointerId, Vector2 position, bool cancelled) {
  Pointer* found = Find(pointerId);
  // Ignores a release whose press was not seen here, such as a mouse button pressed while the
  // cursor was locked.
  if (!found || !found->down) return;
  Pointer& pointer = *found;
  const Vector2 delta = position - pointer.position;
  pointer.position = position;
  PointerEvent event = EventFor(pointerId, pointer, delta);
  SceneObject* top = FrontMost(position);
  SceneObject* pressed = pointer.pressed.get();
  // Cleared before the handlers run, so pressedObject already gives null during up and click; the
  // local copy keeps the target for them.
  pointer.down = false;
  pointer.pressed = nullptr;
  pointer.dragTarget = nullptr;
  if (pressed && !pointer.swallowed) {
    Execute(*pressed, PointerEventKind::Up, event);
    // Handlers are compared, not graphics: pressing a button's label and releasing over its
    // background still clicks. A cancelled pointer gets the up alone.
    if (!cancelled && top == pressed) Execute(*pressed, PointerEventKind::Click, event);
  }
  pointer.swallowed = false;
  if (pointerId == kMouseHoverPointer) {
    // The mouse stays tracked after its button comes up, since it goes on hovering.
    Hover(pointer, top, event);
    return;
  }
  // A lifted finger leaves whatever it was over; other mouse buttons never hover.
  if (pointerId >= 0) Hover(pointer, nullptr, event);
  Forget(pointerId);
}

EventSystem::Pointer* EventSystem::Find(int pointerId) {
  return FindPointer(pointers_, pointerId);
}

const EventSystem::Pointer* EventSystem::Find(int pointerId) const {
  return FindPointer(pointers_, pointerId);
}

// Finds the pointer's entry or inserts a blank one at its sorted place.
EventSystem::Pointer& EventSystem::Track(int pointerId) {
  auto at = FirstFrom(pointers_, pointerId);
  if (at == pointers_.end() || at->first != pointerId) at = pointers_.insert(at, {pointerId, {}});
  return at->second;
}

void EventSystem::Forget(int pointerId) {
  // Nothing of the old entry remains, so a later touch with the same id starts afresh.
  std::erase_if(pointers_, [&](const auto& entry) { return entry.first == pointerId; });
}

}  // namespace rw
