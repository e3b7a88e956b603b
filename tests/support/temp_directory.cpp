/*
 * Makes a uniquely named directory for one test and deletes it afterwards.
 */
#include "support/temp_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <system_error>

namespace rw::testing {

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rotwalker-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create " << pattern;
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing from the destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace rw::testing
