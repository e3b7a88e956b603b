// Scripted taps and presses work the shipped controls as a real finger does: a finger
// lifts on a later frame than it lands, so a quick tap on the fire stick fires, and what
// a dropdown opens shows in the dump where a script can tap it.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "app/options.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

using Json = nlohmann::json;

/// The last snapshot of a headless Yard run of `seconds` played by `script`.
Json PlayYard(const std::string& script, double seconds) {
  // The run's script, dump and data sit in a directory of their own, so no two runs read each
  // other's files.
  testing::TempDirectory files;
  Options options;
  options.headless = true;
  options.scene = "Yard";
  options.seed = 3;
  options.seconds = seconds;
  options.dataDirectory = files.path() / "data";
  options.inputScript = files.path() / "script.json";
  options.dumpFile = files.path() / "dump.json";
  // The stream is a temporary, closed at the end of this statement, so the whole script is on disk
  // before the run reads it.
  std::ofstream(options.inputScript) << script;
  std::ostringstream out, err;
  // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void. After a
  // failed run the code still goes on to parse, which throws if the dump is no valid JSON.
  EXPECT_EQ(RunHeadless(options, out, err), 0) << err.str();
  std::ifstream dump(options.dumpFile);
  return Json::parse(dump)["snapshots"].back();
}

// The first UI element at exactly `path`, or null if the snapshot has none. The pointer leads into
// `snapshot`, so it must not outlive it.
const Json* Element(const Json& snapshot, const std::string& path) {
  for (const Json& element : snapshot["ui"]) {
    if (element["path"] == path) return &element;
  }
  return nullptr;
}

// The cases expect 29 after one shot, so a run starts with 30 rounds in the magazine.
int RoundsInMagazine(const Json& snapshot) {
  return snapshot["player"]["loadout"]["currentWeapon"]["ammoInMag"];
}

// A bare event without the enclosing list, so that a case can append further events after a comma.
const std::string kOpenSettings = R"({"at": 0.5, "press": "Player/HUD/Playing/SettingsButton"})";
const std::string kScheme = "Settings/Panel/ControlSchemeDropdown";

struct ControlCase {
  const char* what;
  // Comma-separated event objects; the test adds the brackets around them.
  std::string events;
  // Must reach past the last event, since only the final snapshot is checked.
  double seconds;
  std::function<void(const Json&)> check;
};

TEST(ScriptedControls, TapsPressesAndDragsWorkEachShippedControlAsAFingerDoes) {
  const ControlCase cases[] = {
      {"a quick tap on the fire stick fires one round",
       R"({"at": 0.5, "tap": [1580, 300], "finger": 1})", 1.5,
       [](const Json& s) { EXPECT_EQ(RoundsInMagazine(s), 29); }},
      {"a press on the fire stick fires one round",
       R"({"at": 0.5, "press": "Player/HUD/Playing/ShootJoystick"})", 1.5,
       [](const Json& s) { EXPECT_EQ(RoundsInMagazine(s), 29); }},
      {"a held tap on the fire stick keeps firing",
       R"({"at": 0.5, "tap": [1580, 300], "finger": 1, "hold": 0.5})", 1.5,
       [](const Json& s) { EXPECT_LT(RoundsInMagazine(s), 29); }},
      {"a press on a button clicks it", kOpenSettings, 1.0,
       [](const Json& s) { EXPECT_NE(Element(s, "Settings/Panel/DoneButton"), nullptr); }},
      {"a press on a dropdown opens its list, shown with the chosen option",
       kOpenSettings + R"(, {"at": 1.0, "press": ")" + kScheme + R"("})", 1.5,
       [](const Json& s) {
         // Fetched and checked for null before use; a failed ASSERT leaves only this lambda, and
         // the remaining cases still run.
         const Json* list = Element(s, kScheme);
         ASSERT_NE(list, nullptr);
         ASSERT_TRUE(list->contains("options"));
         const Json& options = (*list)["options"];
         ASSERT_EQ(options.size(), 3u);
         EXPECT_TRUE(options[0]["chosen"]);
         EXPECT_FALSE(options[1]["chosen"]);
         // As x, y, width and height, the centre is 930 + 610 / 2 = 1235 and 325 + 70 / 2 = 360,
         // the point the next case taps.
         EXPECT_EQ(options[1]["rect"], Json::parse("[930, 325, 610, 70]"));
       }},
      {"a tap where the dump shows an option chooses it and closes the list",
       kOpenSettings + R"(, {"at": 1.0, "press": ")" + kScheme +
           R"("}, {"at": 1.5, "tap": [1235, 360]})",
       2.0,
       [](const Json& s) {
         // The tap landed on options[1], and the preference holds that index.
         EXPECT_EQ(s["preferences"]["AutomaticShoot"], 1);
         const Json* list = Element(s, kScheme);
         ASSERT_NE(list, nullptr);
         // The element stays in the dump when the list closes; only its options go.
         EXPECT_FALSE(list->contains("options"));
       }},
      {"a press on a slider sets the value under the finger",
       kOpenSettings + R"(, {"at": 1.0, "press": "Settings/Panel/TargetFpsSlider"})", 1.5,
       [](const Json& s) {
         bool shown = false;
         // The label is looked for by its words among all the texts, so its path does not matter.
         for (const Json& text : s["texts"]) shown |= text["text"] == "FPS: 87";
         EXPECT_TRUE(shown) << s["texts"].dump();
       }},
      {"a drag along a slider follows the finger",
       kOpenSettings +
           R"(, {"at": 1.0, "drag": {"from": [1000, 830], "to": [1370, 830], "seconds": 0.3}})",
       1.8,
       [](const Json& s) {
         // The drag starts at 1.0 s and takes 0.3 s, so it is over well before the snapshot at 1.8
         // s.
         bool shown = false;
         for (const Json& text : s["texts"]) shown |= text["text"] == "FPS: 144";
         EXPECT_TRUE(shown) << s["texts"].dump();
       }},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case plays a run of its own, so settings changed by one do not carry over to the next.
    c.check(PlayYard(R"({"events": [)" + c.events + "]}", c.seconds));
  }
}

}  // namespace
}  // namespace rw
