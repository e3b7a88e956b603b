// The bot finishes the shipped Evacuation on the seeds that once held it up: one stuck on
// the parapet at the top of the ladder, one chasing zombies round the roof with an empty
// rifle while the helicopter waited, two emptying it into the stairwell's corner at a
// zombie just behind it and dying on the roof.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "app/options.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

/// The game second the run's "level finished at T s" line gives, or -1 without one.
double FinishedAt(const std::string& out) {
  const std::string said = "level finished at ";
  const std::size_t at = out.find(said);
  return at == std::string::npos ? -1 : std::stod(out.substr(at + said.size()));
}

TEST(EvacuationAutoplay, TheBotFinishesWithinOneHundredSecondsOnEverySeedThatStalled) {
  for (const std::uint64_t seed : {2u, 4u, 6u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing::TempDirectory files;
    Options options;
    options.headless = true;
    options.scene = "Evacuation";
    options.autoplay = true;
    options.seed = seed;
    options.seconds = 100;
    options.dataDirectory = files.path();
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();
    const double finished = FinishedAt(out.str());
    EXPECT_GT(finished, 0) << out.str();
  }
}

}  // namespace
}  // namespace rw
