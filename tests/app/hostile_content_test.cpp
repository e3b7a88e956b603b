// The shipped content with one number pushed past the range of doubles, as an author's
// typo might: the game names the file, the object and the field and exits 1.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_runner.h"
#include "app/options.h"
#include "platform/content.h"
#include "support/content_copy.h"

namespace rw {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// One case of the suite. `authored` has to occur in the shipped file word for word, because it is
// the text swapped for `typed`, and `message` may be any part of what the game writes to its error
// stream.
struct Typo {
  const char* file;  // under content/
  const char* authored;
  const char* typed;
  const char* message;
};

class HostileContent : public ::testing::TestWithParam<Typo> {};

TEST_P(HostileContent, ANumberPastTheDoubleRangeIsNamedAndTheGameExitsOne) {
  const Typo& typo = GetParam();
  testing::TempDirectory directory;
  const fs::path content = testing::CopyOfShippedContent(directory);
  // Without the swap the game would start on intact content, so a case whose text is no longer in
  // the file stops here and prints that text.
  ASSERT_TRUE(testing::ReplaceInFile(content / typo.file, typo.authored, typo.typed))
      << typo.authored;

  Options options;
  options.headless = true;
  options.frames = 1;
  options.scene = "Yard";
  options.contentDirectory = content;
  options.dataDirectory = directory.path() / "data";
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(options, out, err), 1);
  EXPECT_THAT(err.str(), HasSubstr(typo.message));
}

// The messages hold exact lines and columns, so an edit that moves these fields has to update them
// too. Both count from 1: in the build list 12 characters, `{"scenes": [`, stand before the
// number, which gives column 13.
INSTANTIATE_TEST_SUITE_P(
    ShippedFiles, HostileContent,
    ::testing::Values(
        Typo{"scenes/Yard.json", R"("voxelSize": 0.2)", R"("voxelSize": 1e999)",
             "scenes/Yard.json: line 148, column 181: object \"Navigation\", component "
             "\"NavMeshSurface\", field \"settings.voxelSize\": the number 1e999 is beyond the "
             "range of numbers"},
        Typo{"templates/player/player.json", R"("mass": 10)", R"("mass": -1e999)",
             "templates/player/player.json: line 9, column 17: object \"Player\", component "
             "\"Rigidbody\", field \"mass\": the number -1e999 is beyond the range of numbers"},
        Typo{"scenes/build_list.json", R"("scenes": [)", R"("scenes": [1e999, )",
             "scenes/build_list.json: line 1, column 13: scenes[0]: the number 1e999 is beyond "
             "the range of numbers"}));

}  // namespace
}  // namespace rw
