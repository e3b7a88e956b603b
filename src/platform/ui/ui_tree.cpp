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
    if (&other->object() == &object) return PrecedesInHierarchy(*other, canvas);
    return object.transform.IsChildOf(other->transform());
  });
}

void CollectGraphics(SceneObject& object, std::vector<Graphic*>& out) {
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    auto* graphic = detail::CastComponent<Graphic>(*component);
    if (graphic && graphic->isActiveAndEnabled()) out.push_back(graphic);
  }
  for (SceneObject* child : object.transform.children()) CollectGraphics(*child, out);
}

}  // namespace

LiveCanvases& LiveCanvases::Of(Scene& scene) {
  if (auto* found = scene.FindSystem<LiveCanvases>()) return *found;
  return scene.AddSystem<LiveCanvases>();
}

const LiveCanvases* LiveCanvases::Find(const Scene& scene) {
  return scene.FindSystem<LiveCanvases>();
}

void LiveCanvases::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

void LiveCanvases::Remove(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene) {
  std::vector<Graphic*> graphics;
  const LiveCanvases* live = LiveCanvases::Find(scene);
  if (!live) return graphics;
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : live->canvases()) {
    if (IsOutermost(*canvas, live->canvases())) canvases.push_back(canvas);
  }
  std::sort(canvases.begin(), canvases.end(),
            [](const Canvas* a, const Canvas* b) { return PrecedesInHierarchy(*a, *b); });
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  for (Canvas* canvas : canvases) CollectGraphics(canvas->object(), graphics);
  std::stable_partition(graphics.begin(), graphics.end(),
                        [](const Graphic* graphic) { return !graphic->drawsOnTop(); });
  return graphics;
}

}  // namespace rw
