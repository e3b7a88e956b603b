/*
 * Gives a test its own content directory and edits one piece of text in a file there.
 */
#include "support/content_copy.h"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/content.h"

namespace rw::testing {

namespace fs = std::filesystem;

fs::path CopyOfShippedContent(const TempDirectory& directory) {
  const fs::path content = directory.path() / "content";
  // Existing files are not overwritten, so a second copy into the same directory throws.
  fs::copy(DefaultContentDirectory(), content, fs::copy_options::recursive);
  return content;
}

bool ReplaceInFile(const fs::path& file, std::string_view authored, std::string_view typed) {
  std::ostringstream read;
  // The temporary stream closes with this statement, before the file is reopened for writing.
  read << std::ifstream(file, std::ios::binary).rdbuf();
  std::string text = read.str();
  const std::size_t at = text.find(authored);
  if (at == std::string::npos) return false;
  text.replace(at, authored.size(), typed);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  return true;
}

}  // namespace rw::testing
