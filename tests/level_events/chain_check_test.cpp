// The content checker on a copy of the shipped Evacuation with one broken link in its
// chain each, as an author's slip would leave it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/content_check.h"
#include "app/game_components.h"
#include "support/content_copy.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

using ::testing::Contains;

// Makes one textual edit per case in a fresh copy of the scene and expects the checker to name the
// step and field concerned.
TEST(ChainCheck, ABrokenLinkIsNamedByStepAndField) {
  struct Slip {
    const char* authored;
    const char* typed;
    const char* line;
  };
  // The first two cases start from the same link: one writes another field in its place so the
  // link is missing, the other points it at an object that is no step. The third sends Step8 back
  // to Step1, which makes a loop with no end.
  const Slip slips[] = {
      {R"("nextEvent": "@Steps/Step4")", R"("delayedText": "")",
       "Steps/Step3: PlayerEvent.nextEvent: names no next step; the chain stops here"},
      {R"("nextEvent": "@Steps/Step4")", R"("nextEvent": "@Helicopter")",
       "Steps/Step3: PlayerEvent.nextEvent: Helicopter is neither a step nor the end of the "
       "level"},
      {R"("nextEvent": "@Exit")", R"("nextEvent": "@Steps/Step1")",
       "Steps/Step8: PlayerEvent.nextEvent: the chain from here never reaches an EndGame"},
      {R"("dropLadderGameObject": "@Steps/Step5/Ladder",)", "",
       "Steps/Step5: PlayerEvent.dropLadderGameObject: names no ladder to leave in the world"},
      {R"("tag": "GarageDoor")", R"("tag": "Untagged")",
       R"(Steps/Step3: PlayerEvent.openGarageDoor: the scene has no object tagged "GarageDoor")"},
  };
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  // Checked first, so that a problem reported below can be put down to the edit.
  EXPECT_TRUE(FindContentProblems(registry, DefaultContentDirectory()).empty())
      << "the shipped content is clean";
  for (const Slip& slip : slips) {
    SCOPED_TRACE(slip.typed);
    testing::TempDirectory directory;
    const auto content = testing::CopyOfShippedContent(directory);
    // Fails the case if the authored text is no longer in the scene, since nothing would then be
    // broken.
    ASSERT_TRUE(
        testing::ReplaceInFile(content / "scenes/Evacuation.json", slip.authored, slip.typed));
    // Asks for the line among the results and not for it alone, so other lines caused by the same
    // break are allowed.
    EXPECT_THAT(FindContentProblems(registry, content),
                Contains(std::string("scenes/Evacuation.json: ") + slip.line));
  }
}

}  // namespace
}  // namespace rw
