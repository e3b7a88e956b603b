#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace rw {
namespace {

void FindCanvases(SceneObject& object, std::vector<Canvas*>& out) {
  if (!object.activeInHierarchy()) return;
  for (Canvas* canvas : object.GetComponents<Canvas>()) {
    if (canvas->isActiveAndEnabled()) {
      out.push_back(canvas);
      return;  // a canvas inside it is part of it
    }
  }
  for (SceneObject* child : object.transform.children()) FindCanvases(*child, out);
}

void CollectGraphics(SceneObject& object, std::vector<Graphic*>& out) {
  if (!object.activeInHierarchy()) return;
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    if (graphic->isActiveAndEnabled()) out.push_back(graphic);
  }
  for (SceneObject* child : object.transform.children()) CollectGraphics(*child, out);
}

}  // namespace

std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene) {
  std::vector<Canvas*> canvases;
  for (SceneObject* root : scene.RootObjects()) FindCanvases(*root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  std::vector<Graphic*> graphics;
  for (Canvas* canvas : canvases) CollectGraphics(canvas->object(), graphics);
  std::stable_partition(graphics.begin(), graphics.end(),
                        [](const Graphic* graphic) { return !graphic->drawsOnTop(); });
  return graphics;
}

}  // namespace rw
