#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "platform/rendering/window.h"

namespace rw {

bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgbaBottomUp, std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgbaBottomUp.size() <
          static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "the image has no pixels or too few for its size";
    return false;
  }
  // PNG rows run top-down.
  stbi_flip_vertically_on_write(1);
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgbaBottomUp.data(), width * 4)) {
    error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}

}  // namespace rw
