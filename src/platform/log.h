#pragma once

// Information and error lines: "info: <text>" on stdout, "error: <text>" on stderr.

#include <string>
#include <string_view>
#include <vector>

namespace rw::log {

void Info(std::string_view text);
void Error(std::string_view text);

enum class Level { kInfo, kError };

struct Line {
  Level level;
  std::string text;
};

/// While alive, collects every line instead of printing it; the innermost capture wins and
/// the previous destination returns when it ends. Main thread only, like the game.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }

 private:
  friend void Info(std::string_view text);
  friend void Error(std::string_view text);

  LogCapture* previous_;
  std::vector<Line> lines_;
};

}  // namespace rw::log
