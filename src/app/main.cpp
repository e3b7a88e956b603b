/*
 * Parses the command line and hands the options to one runner, whose return value becomes the
 * process exit code. Checking content goes before listing scenes, and that before a headless run;
 * the window is what remains when none of the three is asked for.
 */
#include <iostream>

#include "app/content_check.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "app/scene_list.h"
#include "app/windowed_runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  rw::ParsedCommandLine parsed = rw::ParseCommandLine(arguments);
  // Without options there is only a message: help goes to standard output with code 0, a mistake
  // to standard error.
  if (!parsed.options) {
    (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << "\n";
    return parsed.exitCode;
  }
  if (parsed.options->checkContent)
    return rw::RunContentCheck(*parsed.options, std::cout, std::cerr);
  if (parsed.options->listScenes) return rw::PrintSceneList(*parsed.options, std::cout, std::cerr);
  if (parsed.options->headless) return rw::RunHeadless(*parsed.options, std::cout, std::cerr);
  return rw::RunWindowed(*parsed.options, std::cout, std::cerr);
}
