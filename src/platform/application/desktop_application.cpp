#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/application.h"
#include "platform/log.h"

extern char** environ;

namespace rw {

DesktopApplication::DesktopApplication(std::string identifier)
    : identifier_(std::move(identifier)) {}

// Openers still running are left to finish on their own; init adopts them at exit.
DesktopApplication::~DesktopApplication() {
  CollectFinishedOpeners();
}

void DesktopApplication::OpenAddress(const std::string& address) {
  CollectFinishedOpeners();
  if (address.starts_with('-')) {
    log::Error("not opening address \"" + address + "\": it starts with '-'");
    return;
  }
  std::string program = "xdg-open";
  std::string argument = address;
  char* const arguments[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
  if (error != 0) {
    log::Error("could not open address \"" + address + "\": xdg-open: " + std::strerror(error));
    return;
  }
  runningOpeners_.push_back(child);
}

void DesktopApplication::WaitForOpeners() {
  for (const pid_t child : runningOpeners_) {
    while (waitpid(child, nullptr, 0) == -1 && errno == EINTR) {
    }
  }
  runningOpeners_.clear();
}

void DesktopApplication::CollectFinishedOpeners() {
  std::erase_if(runningOpeners_, [](pid_t child) {
    const pid_t result = waitpid(child, nullptr, WNOHANG);
    // 0 means still running; ECHILD means someone else already collected it.
    return result == child || (result == -1 && errno == ECHILD);
  });
}

}  // namespace rw
