/*
 * Works out which graphics of a scene to draw and in what order, back to front. Live canvases are
 * kept in a per-scene system; the outermost ones are sorted, and each one's object tree is walked
 * to collect its active graphics. Those that draw on top are set aside and appended after all the
 * others.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/scene/hierarchy_order.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace rw {
namespace {

// A canvas inside another is part of it, and so is a second canvas on the same object.
bool IsOutermost(const Canvas& canvas, const std::vector<Canvas*>& live) {
  const SceneObject& object = canvas.object();
  return std::none_of(live.begin(), live.end(), [&](const Canvas* other) {
    if (other == &canvas) return false;
    // Of several canvases on one object, only the first in the hierarchy counts; otherwise their
    // graphics would be collected twice.
    if (&other->object() == &object) return PrecedesInHierarchy(*other, canvas);
    return object.transform.IsChildOf(other->transform());
  });
}

// Visits an object before its children, and children in order, so a child paints over its parent
// and a later sibling over an earlier one. An inactive object hides its whole subtree.
void CollectGraphics(SceneObject& object, std::vector<Graphic*>& out,
                     std::vector<Graphic*>& onTop) {
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    auto* graphic = detail::CastComponent<Graphic>(*component);
    if (!graphic || !graphic->isActiveAndEnabled()) continue;
    (graphic->drawsOnTop() ? onTop : out).push_back(graphic);
  }
  for (SceneObject* child : object.transform.children()) CollectGraphics(*child, out, onTop);
}

}  // namespace

// Creates the system on first use, while Find leaves the scene alone and may return null.
LiveCanvases& LiveCanvases::Of(Scene& scene) {
  if (auto* found = scene.FindSystem<LiveCanvases>()) return *found;
  return scene.AddSystem<LiveCanvases>();
}

const LiveCanvases* LiveCanvases::Find(const Scene& scene) {
  return scene.FindSystem<LiveCanvases>();
}

void LiveCanvases::Add(Canvas& canvas) {
  // Adding a canvas twice keeps one entry.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

void LiveCanvases::Remove(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene) {
  std::vector<Graphic*> graphics;
  GraphicsInDrawOrder(scene, graphics);
  return graphics;
}

void GraphicsInDrawOrder(const Scene& scene, std::vector<Graphic*>& graphics) {
  // The caller's list is replaced, not extended, and ends up empty when the scene has no canvas
  // system.
  graphics.clear();
  const LiveCanvases* live = LiveCanvases::Find(scene);
  if (!live) return;
  // This list and onTop_ are scratch storage kept in the system to reuse their memory, so calls
  // for the same scene must not overlap.
  std::vector<Canvas*>& canvases = live->outermost_;
  canvases.clear();
  for (Canvas* canvas : live->canvases()) {
    if (IsOutermost(*canvas, live->canvases())) canvases.push_back(canvas);
  }
  // Hierarchy order is total among outermost canvases, so one sort on both keys orders
  // them as a stable sort by sorting order of the hierarchy-ordered list would.
  std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return PrecedesInHierarchy(*a, *b);
  });
  std::vector<Graphic*>& onTop = live->onTop_;
  onTop.clear();
  for (Canvas* canvas : canvases) CollectGraphics(canvas->object(), graphics, onTop);
  // On-top graphics from a low canvas therefore also cover ordinary ones from a higher canvas.
  graphics.insert(graphics.end(), onTop.begin(), onTop.end());
}

}  // namespace rw
