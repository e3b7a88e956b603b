/*
 * These tests write small screenshots into a temporary folder and check that the writer moves on
 * to the next free numbered name, leaves existing entries alone and reports a folder it cannot
 * write to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rendering/window.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// Two by two pixels of four bytes each, 16 bytes in all.
const std::vector<std::uint8_t> kPixels(2 * 2 * 4, 200);

// A file shorter than four bytes leaves zeros in the result, so it cannot pass for a PNG.
std::string Head(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(4, '\0');
  in.read(bytes.data(), 4);
  return bytes;
}

// Screenshots land in the player's data directory: a name already taken, even by a link
// that points nowhere, must never be written through.
TEST(NewPngTest, TakenNamesAndDanglingLinksAreSkippedNeverFollowed) {
  testing::TempDirectory directory;
  const fs::path elsewhere = directory.path() / "elsewhere.png";
  // The target does not exist, so a plain existence check on the link would call the name free.
  fs::create_symlink(elsewhere, directory.path() / "shot.png");
  std::ofstream(directory.path() / "shot-2.png") << "kept";

  std::string error;
  const fs::path written = WriteNewPng(directory.path(), "shot", 2, 2, kPixels, error);
  EXPECT_EQ(written, directory.path() / "shot-3.png") << error;
  EXPECT_EQ(Head(written), "\x89PNG");
  EXPECT_FALSE(fs::exists(elsewhere)) << "the link was followed";
  std::ifstream kept(directory.path() / "shot-2.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");

  // The first call has just taken shot-3, so the same request now moves on.
  EXPECT_EQ(WriteNewPng(directory.path(), "shot", 2, 2, kPixels, error),
            directory.path() / "shot-4.png");
}

TEST(NewPngTest, AFolderThatCannotBeWrittenIsAnErrorNamingTheFile) {
  std::string error;
  EXPECT_TRUE(WriteNewPng("/nonexistent/screenshots", "shot", 2, 2, kPixels, error).empty());
  EXPECT_NE(error.find("/nonexistent/screenshots/shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace rw
