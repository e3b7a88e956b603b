// Feeds arbitrary text to the input-script reader: it must refuse what it cannot read
// with a message, never crash, hang or overflow.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)rw::ParseInputScript(text, "script.json");
  return 0;
}
