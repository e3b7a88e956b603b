// The application service of the browser build: the page opens an address in a new
// browsing context of its own, with no handle back to the game's page.

#include <emscripten.h>

#include "platform/application.h"

// clang-format off
EM_JS(void, rw_open_address, (const char* address), {
  window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
});
// clang-format on

namespace rw {

DesktopApplication::DesktopApplication(std::string identifier)
    : identifier_(std::move(identifier)) {}

DesktopApplication::~DesktopApplication() = default;

void DesktopApplication::OpenAddress(const std::string& address) {
  rw_open_address(address.c_str());
}

// The browser starts no opener processes.
void DesktopApplication::WaitForOpeners() {}
void DesktopApplication::CollectFinishedOpeners() {}

}  // namespace rw
