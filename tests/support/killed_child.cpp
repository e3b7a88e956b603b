/*
 * Runs work in a forked child, kills it at a chosen moment and tells how far it got. The child
 * sends each finished unit through a pipe; the parent counts them, kills and reaps the child, then
 * drains the pipe.
 */
#include "support/killed_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

namespace rw::testing {

int RunUntilKilled(const std::function<void(const ReportFinished&)>& work, int reportsBeforeKill,
                   std::chrono::microseconds pause) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  const pid_t child = fork();
  if (child < 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    throw std::system_error(error, std::generic_category(), "fork");
  }
  if (child == 0) {
    close(pipeEnds[0]);
    const int out = pipeEnds[1];
    // The child must never return into the test runner, whatever the work does.
    try {
      work([out](int unit) {
        if (write(out, &unit, sizeof unit) != sizeof unit) _exit(1);
      });
    } catch (...) {
    }
    _exit(1);
  }
  // With this write end left open, the reads below would wait forever once the child is gone.
  close(pipeEnds[1]);
  const int in = pipeEnds[0];
  int last = 0;
  int seen = 0;
  while (seen < reportsBeforeKill && read(in, &last, sizeof last) == sizeof last) ++seen;
  if (seen == reportsBeforeKill) std::this_thread::sleep_for(pause);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Reports sent before the kill may still be waiting: if 2 were awaited but 4 were sent, this
  // returns the fourth.
  for (int unit; read(in, &unit, sizeof unit) == sizeof unit;) {
    last = unit;
    ++seen;
  }
  close(in);
  if (seen < reportsBeforeKill) {
    throw std::runtime_error("the child stopped after " + std::to_string(seen) + " of " +
                             std::to_string(reportsBeforeKill) + " reports");
  }
  if (!WIFSIGNALED(status)) throw std::runtime_error("the child ended before it was killed");
  return last;
}

}  // namespace rw::testing
