#pragma once

// Walks of the scene's UI shared by drawing and raycasting.

#include <vector>

#include "platform/scene/scene_system.h"

namespace rw {

class Canvas;
class Graphic;
class Scene;

/// The canvases of a scene that are enabled on active objects, kept up to date by the
/// canvases themselves, so that drawing and every pointer move need not search the whole
/// scene for them. It appears with the first canvas enabled.
class LiveCanvases final : public SceneSystem {
 public:
  static LiveCanvases& Of(Scene& scene);
  /// Null while no canvas has ever been enabled.
  static const LiveCanvases* Find(const Scene& scene);

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  /// In no particular order.
  const std::vector<Canvas*>& canvases() const { return canvases_; }

 private:
  friend void GraphicsInDrawOrder(const Scene& scene, std::vector<Graphic*>& graphics);

  std::vector<Canvas*> canvases_;
  // Kept between walks, so that a walk on every pointer move allocates nothing.
  mutable std::vector<Canvas*> outermost_;
  mutable std::vector<Graphic*> onTop_;
};

/// Every live graphic on a canvas, back to front: canvases by sorting order, hierarchy
/// order within a canvas, and graphics that draw on top after all the others.
std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene);
/// The same into `graphics`, which keeps its capacity from call to call.
void GraphicsInDrawOrder(const Scene& scene, std::vector<Graphic*>& graphics);

}  // namespace rw
