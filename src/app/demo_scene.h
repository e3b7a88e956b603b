#pragma once

namespace rw {

class Scene;

/// A small lit yard of boxes, two box figures, a spinning crate, sparks and a crosshair,
/// shown when the window opens without a level to play.
void BuildDemoScene(Scene& scene);

}  // namespace rw
