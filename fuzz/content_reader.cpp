// Feeds arbitrary text to the scene reader, as a scene file, and builds what it accepts:
// the reader must refuse bad content with a message, never crash, hang or overflow.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/game_components.h"
#include "platform/content.h"
#include "platform/scene.h"

namespace {

const rw::ComponentRegistry& Registry() {
  static rw::ComponentRegistry registry = [] {
    rw::ComponentRegistry made;
    rw::RegisterGameComponents(made);
    return made;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rw::ContentLibrary content(Registry(), rw::DefaultContentDirectory());
  rw::Scene scene(1);
  (void)content.LoadSceneText(scene, text, "scenes/Fuzz.json");
  return 0;
}
