#pragma once

#include <functional>
#include <ostream>

#include "app/options.h"

namespace rw {

class GameWindow;
class Scene;

/// Fills the scene once the window, its GL context and the scene's renderer exist: the
/// place to load the first scene and to connect input to `window.AddEventSink`.
using WindowedSetup = std::function<void(Scene& scene, GameWindow& window)>;

/// Opens the game window and runs frames at the target frame rate until it is closed.
/// The game stands still while the window is out of focus or minimised; F12 writes a
/// PNG screenshot into the data directory. Without a setup the demo yard is shown.
/// Returns the process exit code.
int RunWindowed(const Options& options, std::ostream& out, std::ostream& err,
                const WindowedSetup& setup = {});

}  // namespace rw
