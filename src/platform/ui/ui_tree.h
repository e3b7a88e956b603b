#pragma once

// Walks of the scene's UI shared by drawing and raycasting.

#include <vector>

namespace rw {

class Graphic;
class Scene;

/// Every live graphic on a canvas, back to front: canvases by sorting order, hierarchy
/// order within a canvas, and graphics that draw on top after all the others.
std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene);

}  // namespace rw
