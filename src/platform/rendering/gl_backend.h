#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rendering/renderer.h"

namespace rw {

/// The OpenGL 3.3 core backend. Needs a current context (GameWindow makes one) for its
/// whole life. Throws std::runtime_error when the context lacks what it needs.
std::unique_ptr<RenderBackend> MakeGlBackend();

/// The widest and tallest picture the current context can draw a frame into: on each side
/// the smallest of its texture, renderbuffer and viewport limits.
std::pair<int, int> LargestDrawableSize();

/// The pixels of the default framebuffer as RGBA8, rows bottom-up.
std::vector<std::uint8_t> ReadScreenPixels(int width, int height);

}  // namespace rw
