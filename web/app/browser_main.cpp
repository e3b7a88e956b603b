#include <iostream>

#include "web/app/browser_runner.h"

// The page has no command line: the game starts on the build list's first scene with the
// store in the page's persistent folder, mounted by the page before this runs.
int main() {
  rw::Options options;
  options.dataDirectory = "/data";
  return rw::StartInBrowser(options, std::cout, std::cerr);
}
