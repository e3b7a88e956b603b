/*
 * Checks that the developer option is off unless the command line has --dev.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace rw {
namespace {

TEST(DeveloperFlagTest, DeveloperKeysOnlyWhenAskedFor) {
  const ParsedCommandLine normal = ParseCommandLine({"--headless"});
  // Options must exist before the next line reads through them.
  ASSERT_TRUE(normal.options);
  EXPECT_FALSE(normal.options->developer);
  const ParsedCommandLine developer = ParseCommandLine({"--headless", "--dev"});
  ASSERT_TRUE(developer.options);
  EXPECT_TRUE(developer.options->developer);
}

}  // namespace
}  // namespace rw
