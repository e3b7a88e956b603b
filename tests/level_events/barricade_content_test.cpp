// Authoring slips in the Hospital's rooms and rubble: the content checker names each on a
// line of its own, and a level played with one reports it once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/content_check.h"
#include "app/game_components.h"
#include "level_events/barricade.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "player/player.h"
#include "support/content_copy.h"
#include "support/shipped_scene.h"
#include "waves/adaptive_spawner.h"

namespace rw {
namespace {

using ::testing::Contains;
namespace fs = std::filesystem;

// One authoring mistake, given as text replacements in the scene file, together with the complete
// problem line the checker must produce for it.
struct Slip {
  const char* what;
  // A list, because one slip can need several edits: the Morgue counts as having no spawn point
  // only when all three of its points are switched off.
  std::vector<std::pair<const char*, const char*>> edits;  // authored, typed
  const char* line;
};

// Works on the files alone; no level is loaded or played here.
TEST(HospitalContentCheck, NamesEachSlipOfTheRoomsAndTheRubble) {
  const Slip slips[] = {
      {"a room numbered unlike its place in the list",
       {{R"({"room": 1, "roomName": "EMERGENCY"})", R"({"room": 2, "roomName": "EMERGENCY"})"}},
       "scenes/Hospital.json: Waves: AdaptiveZombieSpawnerManager.zombieSpawners: entry 1 is "
       "room 2; a room's number must be its index here"},
      {"a room whose spawn points are all switched off",
       {{R"({"name": "Spawn1", "transform": {"position": [5.5, -1.5, 11.5]}})",
         R"({"name": "Spawn1", "active": false, "transform": {"position": [5.5, -1.5, 11.5]}})"},
        {R"({"name": "Spawn2", "transform": {"position": [5.5, -1.5, -11.5]}})",
         R"({"name": "Spawn2", "active": false, "transform": {"position": [5.5, -1.5, -11.5]}})"},
        {R"({"name": "Spawn3", "transform": {"position": [-6, -1.5, 11.5]}})",
         R"({"name": "Spawn3", "active": false, "transform": {"position": [-6, -1.5, 11.5]}})"}},
       "scenes/Hospital.json: Rooms/Morgue: AdaptiveSpawner.zombieSpawners: room 5 has no spawn "
       "point: no active object below it, so zombies due while the player is in it never come"},
      {"rubble without its box collider",
       {{R"({"name": "Rubble", "components": [{"type": "BoxCollider", "fields": {"center": [0, 1.3, 0], "size": [3.4, 2.6, 1.0]}}])",
         R"({"name": "Rubble", "components": [])"}},
       "scenes/Hospital.json: Barricades/EmergencyRubble: Barricade.BoxCollider: has no solid "
       "box collider at or below it: nothing blocks the way it bars, and buying it opens nothing"},
  };
  for (const Slip& slip : slips) {
    SCOPED_TRACE(slip.what);
    // A new copy for each slip keeps the edits from piling up and leaves the shipped content
    // untouched.
    testing::TempDirectory directory;
    const fs::path content = testing::CopyOfShippedContent(directory);
    for (const auto& [authored, typed] : slip.edits) {
      // The authored text must match the scene file exactly. If the scene is reworded this stops
      // the test, rather than letting it go on to check content without the slip.
      ASSERT_TRUE(testing::ReplaceInFile(content / "scenes/Hospital.json", authored, typed));
    }
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    const std::vector<std::string> problems = FindContentProblems(registry, content);
    EXPECT_THAT(problems, Contains(std::string(slip.line)));
    // One slip gives one line, even when it took three edits. This also means the shipped content
    // may have no problem of its own, since that would raise the count.
    EXPECT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  }
}

// Keeps error lines only, so warnings or notes logged during play do not upset the exact
// comparison below.
std::vector<std::string> ContentErrors(const log::LogCapture& log) {
  std::vector<std::string> errors;
  for (const log::Line& line : log.lines()) {
    if (line.level == log::Level::kError) errors.push_back(line.text);
  }
  return errors;
}

TEST(HospitalContentErrors, APlayedSlipIsReportedOnceByObjectAndField) {
  // The slip is made in the loaded level, and play then does what brings the mistake to light.
  struct Case {
    const char* what;
    std::function<void(testing::ShippedScene&)> slip;
    std::function<void(testing::ShippedScene&)> play;
    const char* error;
  };
  const Case cases[] = {
      {"a room numbered unlike its place in the list",
       [](testing::ShippedScene& map) {
         // Emergency stands at index 1 of the manager's list, so 3 disagrees with its place.
         map.At("Rooms/Emergency").GetComponent<AdaptiveSpawner>()->room = 3;
       },
       [](testing::ShippedScene& map) {
         // The player goes in and out twice, so a report made on each visit would show up as two
         // errors.
         for (int visit = 0; visit < 2; ++visit) {
           map.PutPlayerAt({20, 0, -4});
           map.PutPlayerAt({0, 0, -9});
         }
       },
       "content error: Rooms/Emergency: AdaptiveSpawner.room: is 3, but this room is not at that "
       "index of the manager's zombieSpawners"},
      {"rubble whose blocking box is a trigger",
       [](testing::ShippedScene& map) {
         // A trigger does not stop anything, so the box is present but no longer counts as solid.
         map.At("Barricades/WardRubble/Rubble").GetComponent<BoxCollider>()->isTrigger = true;
       },
       [](testing::ShippedScene& map) {
         auto* rubble = map.At("Barricades/WardRubble").GetComponent<Barricade>();
         // The routine is run by the player, as in a purchase, without needing points or the
         // button. One second takes it past the half second after which a blocking collider is
         // switched off.
         map.vitals().StartRoutine(rubble->Disable());
         map.StepSeconds(1);
       },
       "content error: Barricades/WardRubble: Barricade.BoxCollider: has no solid box collider at "
       "or below it, so nothing blocked the way"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ShippedScene map("Hospital");
    c.slip(map);
    // Opened after the slip and before play, so that only what play logs is compared.
    log::LogCapture log;
    c.play(map);
    // Requires exactly this one error: a repeat or any additional error fails the case.
    EXPECT_THAT(ContentErrors(log), ::testing::ElementsAre(std::string(c.error)));
  }
}

}  // namespace
}  // namespace rw
