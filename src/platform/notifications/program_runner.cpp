/*
 * Looks for a program in the PATH folders, and runs one with its input and output on /dev/null,
 * blocking until it ends. Run searches PATH itself through posix_spawnp, so it works without a
 * call to Has.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/notifications.h"

extern char** environ;

namespace rw {

bool SpawnProgramRunner::Has(std::string_view program) const {
  const char* path = std::getenv("PATH");
  if (!path || program.empty() || program.find('/') != std::string_view::npos) return false;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    // An empty entry is skipped, not read as the current folder: "/usr/bin::/bin" searches two
    // folders.
    if (folder.empty()) continue;
    const std::string candidate = std::string(folder) + "/" + std::string(program);
    struct stat status {};
    if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

int SpawnProgramRunner::Run(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> arguments;
  // These pointers borrow argv's strings, which outlive the spawn; the list must end in null.
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait; trying again still collects the child.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // Exit code 3 gives 3; a child ended by a signal gives -1, like a failed spawn.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace rw
