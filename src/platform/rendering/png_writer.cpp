/*
 * Encodes bottom-up RGBA8 pixels as PNG files, reporting failures through the error string, which
 * success leaves untouched. WriteNewPng encodes into memory before it opens anything, so a failed
 * encoding creates no file, then takes the first free name. WritePng hands its exact path to stb
 * and replaces a file already there.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rendering/window.h"

namespace rw {

namespace {

bool HasPixels(int width, int height, const std::vector<std::uint8_t>& rgbaBottomUp,
               std::string& error) {
  // Widened before multiplying, since int would overflow: 30000 x 30000 x 4 is 3.6 billion.
  // Surplus bytes are accepted.
  if (width <= 0 || height <= 0 ||
      rgbaBottomUp.size() <
          static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "the image has no pixels or too few for its size";
    return false;
  }
  return true;
}

// Callback for stb: `context` is the byte vector, which grows by each piece handed over.
void Append(void* context, void* data, int size) {
  auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), begin, begin + size);
}

// A write may take fewer bytes than asked, so the loop resumes at `done`. An interrupted call is
// retried; a result of zero counts as failure, or the loop might never end.
bool WriteAll(int descriptor, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

std::filesystem::path WriteNewPng(const std::filesystem::path& directory, const std::string& stem,
                                  int width, int height,
                                  const std::vector<std::uint8_t>& rgbaBottomUp,
                                  std::string& error) {
  if (!HasPixels(width, height, rgbaBottomUp, error)) return {};
  std::vector<std::uint8_t> bytes;
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png_to_func(Append, &bytes, width, height, 4, rgbaBottomUp.data(), width * 4)) {
    error = "cannot encode the image";
    return {};
  }
  // O_EXCL claims the name in the same step that creates it: nothing already there, a
  // dangling link included, is followed or replaced.
  for (int copy = 1;; ++copy) {
    // Tries stem.png, then stem-2.png, stem-3.png and so on.
    const std::filesystem::path path =
        directory / (stem + (copy == 1 ? "" : "-" + std::to_string(copy)) + ".png");
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) {
      error = "cannot write " + path.string() + ": " + std::strerror(errno);
      return {};
    }
    const bool written = WriteAll(descriptor, bytes);
    // Saved now because close may overwrite errno.
    const int writeError = errno;
    // close comes first in the condition so the descriptor is released even after a failed write.
    if (close(descriptor) != 0 || !written) {
      error = "cannot write " + path.string() + ": " + std::strerror(written ? errno : writeError);
      // The half-written file is this call's own, created by O_EXCL above.
      unlink(path.c_str());
      return {};
    }
    return path;
  }
}

bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgbaBottomUp, std::string& error) {
  if (!HasPixels(width, height, rgbaBottomUp, error)) return false;
  // PNG rows run top-down.
  stbi_flip_vertically_on_write(1);
  // Cleared so that a failure without a system error doesn't report a stale one.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgbaBottomUp.data(), width * 4)) {
    error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}

}  // namespace rw
