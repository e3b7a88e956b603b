// Feeds arbitrary text to the sound-recipe reader: bad recipes are refused with a message.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/audio.h"
#include "platform/audio/sound_recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)rw::audio_detail::ParseSoundRecipe(text, "sounds/Fuzz.json");
  } catch (const rw::AudioContentError&) {
  }
  return 0;
}
