#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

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
  // The opener's own complaints would reach the player's terminal as several lines; its
  // exit status is reported instead, as one.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), &quiet, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (error != 0) {
    log::Error("could not open address \"" + address + "\": xdg-open: " + std::strerror(error));
    return;
  }
  runningOpeners_.push_back({child, address});
}

namespace {

void ReportFailure(const std::string& address, int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    log::Error("could not open address \"" + address + "\": xdg-open exited with status " +
               std::to_string(WEXITSTATUS(status)));
  }
}

}  // namespace

void DesktopApplication::WaitForOpeners() {
  for (const auto& [child, address] : runningOpeners_) {
    int status = 0;
    pid_t result = 0;
    while ((result = waitpid(child, &status, 0)) == -1 && errno == EINTR) {
    }
    if (result == child) ReportFailure(address, status);
  }
  runningOpeners_.clear();
}

void DesktopApplication::CollectFinishedOpeners() {
  std::erase_if(runningOpeners_, [](const Opener& opener) {
    int status = 0;
    const pid_t result = waitpid(opener.child, &status, WNOHANG);
    if (result == opener.child) ReportFailure(opener.address, status);
    // 0 means still running; ECHILD means someone else already collected it.
    return result == opener.child || (result == -1 && errno == ECHILD);
  });
}

}  // namespace rw
