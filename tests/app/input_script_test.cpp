/*
 * Follows scripted input from its JSON text to its effect on a running scene, then checks the dump
 * that describes such a scene. Parsing and reading a script both give a variant, either the script
 * or a message, so each test asserts which one it holds before taking it out. A parsed script is
 * moved into an `InputScriptPlayer`, which drives the `ScriptedInput` installed in the same scene
 * as the world steps. That input must therefore be installed before the player is added. The dump
 * test needs no script: it captures a hand-built interface twice and reads the JSON back.
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "app/dump.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/ui.h"
#include "support/temp_directory.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::World;

// Messages are compared as fragments, so their wording may grow around the part given here. Events
// count from 0 and the first fault wins: `[{}, {"at": -1, ...}]` blames event 0 although event 1
// is wrong as well. The large numbers sit just past different limits: 1e999 and 1e400 overflow a
// double, 1e39 fits a double but not a float (about 3.4e38), 4294967296 is 2^32 and would become
// finger 0 if cut to 32 bits, and 18446744073709551615 would become -1 if read as signed.
TEST(InputScript, BrokenScriptsNameTheEventAndTheFieldAtFault) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[1, 2", "script.json: not JSON"},
      {R"({"moves": []})", "expected {\"events\": [...]}"},
      {R"({"events": [{"at": 1, "key": "Hyper"}]})", "event 0: unknown key \"Hyper\""},
      {R"({"events": [{}, {"at": -1, "key": "R"}]})", "event 0: an event needs one of"},
      {R"({"events": [{"key": "R"}, {"at": -1, "key": "R"}]})", "event 1: 'at' must be"},
      {R"({"events": [{"tap": [1]}]})", "event 0: 'tap' must be [x, y] in pixels"},
      {R"({"events": [{"tap": [1, 2], "finger": 9}]})", "event 0: 'finger' must be"},
      {R"({"events": [{"touch": "hover", "position": [1, 2]}]})", "event 0: 'touch' must be"},
      {R"({"events": [{"mouse": "down", "button": "thumb", "position": [1, 2]}]})",
       "event 0: 'button' must be"},
      {R"({"events": [{"press": ""}]})", "event 0: 'press' must be the path"},
      {R"({"events": [{"drag": {"from": [0, 0]}}]})", "event 0: 'drag' must be"},
      // Numbers beyond what the reader or the game can hold.
      {R"({"events": [{"key": "R"}, {"at": 1e999, "key": "R"}]})", "event 1: 'at': number"},
      {R"({"events": [{"key": "R", "hold": -1e999}]})", "event 0: 'hold': number"},
      {R"({"events": [{"key": "R"}, 1e999]})", "event 1: number overflow"},
      {R"({"events": [{"drag": {"from": [0, 0], "to": [1, 1], "seconds": 1e400}}]})",
       "event 0: 'drag.seconds': number"},
      {R"({"events": [{"tap": [1e39, 2]}]})", "event 0: 'tap' must be [x, y]"},
      {R"({"events": [{"tap": [1, 2], "finger": 4294967296}]})", "event 0: 'finger' must be"},
      {R"({"events": [{"tap": [1, 2], "finger": 18446744073709551615}]})",
       "event 0: 'finger' must be"},
      // Misspelt and stray fields, and events that try to do two things.
      {R"({"events": [{"key": "R", "hld": 2}]})", "event 0: unknown field 'hld'"},
      {R"({"events": [{"press": "Menu/Play", "finger": 1}]})", "event 0: unknown field 'finger'"},
      {R"({"events": [{"drag": {"from": [0, 0], "to": [1, 1], "secs": 1}}]})",
       "event 0: unknown field 'drag.secs'"},
      {R"({"events": [{"key": "R", "tap": [1, 2]}]})", "event 0: has both 'key' and 'tap'"},
      {R"({"events": [], "evnets": []})", "unknown field 'evnets'"},
      {R"({"device": "gamepad", "events": []})", "script.json: 'device' must be"},
  };
  for (const auto& c : cases) {
    auto result = ParseInputScript(c.text, "script.json");
    // Asserted rather than expected, since `std::get` throws on the alternative the variant does
    // not hold. A script that parses by mistake ends the test here, with its text printed.
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.text;
    EXPECT_NE(std::get<std::string>(result).find(c.message), std::string::npos)
        << std::get<std::string>(result);
  }
}

TEST(InputScript, AScriptStandsForATouchScreenUnlessItChoosesKeyboardAndMouse) {
  const struct {
    const char* text;
    bool touchScreen;
  } cases[] = {
      {R"({"events": []})", true},
      {R"({"device": "touch", "events": []})", true},
      {R"({"device": "keyboardAndMouse", "events": []})", false},
  };
  for (const auto& c : cases) {
    // A new world for each row, so that the device one script chose cannot carry over to the next.
    World world;
    ScriptedInput& input = ScriptedInput::Install(world.scene());
    auto script = ParseInputScript(c.text, "script.json");
    ASSERT_TRUE(std::holds_alternative<InputScript>(script)) << c.text;
    world.scene().AddSystem<InputScriptPlayer>(world.scene(), input,
                                               std::move(std::get<InputScript>(script)));
    // Read straight after the player is added, without a step: the device has to be settled before
    // the first frame runs.
    EXPECT_EQ(input.HasTouchScreen(), c.touchScreen) << c.text;
  }
}

TEST(InputScript, MissingFileIsNamed) {
  auto result = ReadInputScript("/nonexistent/script.json");
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(std::get<std::string>(result), "/nonexistent/script.json: cannot be read");
}

// A wrong path must not read a device or a huge file into memory, nor wait on a pipe.
TEST(InputScript, OnlyRegularFilesUpToTheLimitAreRead) {
  testing::TempDirectory directory;
  const std::filesystem::path pipe = directory.path() / "pipe.json";
  // Nothing ever opens the writing end, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::filesystem::path huge = directory.path() / "huge.json";
  // `resize_file` needs an existing file, so one byte is written first. The temporary stream
  // closes at the end of the statement, before the size is changed.
  std::ofstream(huge).put(' ');
  // One byte past the limit is the smallest size that must be refused.
  std::filesystem::resize_file(huge, kInputScriptMaxBytes + 1);  // sparse: costs no disk
  const std::filesystem::path fits = directory.path() / "fits.json";
  std::ofstream(fits) << R"({"events": [{"key": "R"}]})";

  const struct {
    std::filesystem::path file;
    std::string message;
  } cases[] = {
      {"/dev/zero", "/dev/zero: not a regular file"},
      {pipe, pipe.string() + ": not a regular file"},
      {directory.path(), directory.path().string() + ": not a regular file"},
      {huge, huge.string() + ": larger than " + std::to_string(kInputScriptMaxBytes) + " bytes"},
  };
  for (const auto& c : cases) {
    auto result = ReadInputScript(c.file);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.file;
    EXPECT_EQ(std::get<std::string>(result), c.message);
  }
  auto read = ReadInputScript(fits);
  ASSERT_TRUE(std::holds_alternative<InputScript>(read)) << std::get<std::string>(read);
  // The script lists a single key event, yet two entries are expected: `events` does not hold one
  // entry for each object in the text.
  EXPECT_EQ(std::get<InputScript>(read).events.size(), 2u);
}

// Stands in for game code behind a button. The click listener keeps a reference to it, so it sits
// on the button's own object and lives in the same world.
class Counter : public Component {
 public:
  int clicks = 0;
  void Click() { ++clicks; }
};

TEST(InputScript, KeysAndPressesReachTheGameAtTheirTimes) {
  World world;
  ScriptedInput& input = ScriptedInput::Install(world.scene());
  EventSystem::Install(world.scene());
  Canvas& canvas = CreateCanvas(world.scene(), "Menu");
  RectTransform& rect = CreateUiObject(world.scene(), "Play", canvas.GetComponent<RectTransform>());
  rect.anchoredPosition = {300, -200};
  rect.SetSize({200, 100});
  rect.object().AddComponent<Image>();
  Counter& counter = rect.object().AddComponent<Counter>();
  rect.object().AddComponent<Button>().onClick.AddListener([&counter] { counter.Click(); });

  // R is down from 0.5 to 0.75 s and the button is pressed at 1.0 s. No object named Quit is ever
  // created, so the third event shows that a press without a target logs one line and lets the run
  // go on.
  auto script = ParseInputScript(R"({"events": [
      {"at": 0.5, "key": "R", "hold": 0.25},
      {"at": 1.0, "press": "Menu/Play"},
      {"at": 1.5, "press": "Menu/Quit"}]})",
                                 "script.json");
  ASSERT_TRUE(std::holds_alternative<InputScript>(script));
  world.scene().AddSystem<InputScriptPlayer>(world.scene(), input,
                                             std::move(std::get<InputScript>(script)));
  bool heldAtHalfTime = false;
  // Starts before the first step and lasts through the loop, so the count of one below also proves
  // that the key and the first press logged nothing.
  log::LogCapture log;
  for (int frame = 0; frame < 120; ++frame) {
    world.Step();
    const double t = world.scene().time().unscaledTime;
    // The window keeps 0.05 s away from both ends of the hold, so it does not matter on which
    // exact frame the key goes down or up. One frame with the key down is enough to set the flag.
    if (t > 0.55 && t < 0.7) heldAtHalfTime |= Input::Of(world.scene())->GetKey(Key::R);
  }
  EXPECT_TRUE(heldAtHalfTime);
  EXPECT_FALSE(Input::Of(world.scene())->GetKey(Key::R));
  EXPECT_EQ(counter.clicks, 1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("no visible UI object \"Menu/Quit\""), std::string::npos);
}

// Builds four elements, two shown and two not, and captures them at frames 3 and 5. The raw text
// is searched for order and for what must be absent; the second snapshot is then parsed for exact
// values.
TEST(RunDump, SnapshotsListShownTextsAndStoredKeysInFrameOrder) {
  World world;
  PreferenceStore store = PreferenceStore::InMemory();
  store.SetInt("Money", 120);
  store.SetFloat("LookSensitivity", 1.5f);
  Canvas& canvas = CreateCanvas(world.scene(), "HUD");
  RectTransform& shown =
      CreateUiObject(world.scene(), "Health", canvas.GetComponent<RectTransform>());
  shown.object().AddComponent<Text>().text = "100";
  RectTransform& hidden =
      CreateUiObject(world.scene(), "Hint", canvas.GetComponent<RectTransform>());
  hidden.object().AddComponent<Text>().text = "secret";
  // Inactive objects are one way of not being shown; the image named Clear, with an alpha of 0, is
  // the other.
  hidden.object().SetActive(false);
  RectTransform& bar = CreateUiObject(world.scene(), "Bar", canvas.GetComponent<RectTransform>());
  bar.anchoredPosition = {0, 0};
  bar.SetSize({200, 50});
  Image& fill = bar.object().AddComponent<Image>();
  fill.type = Image::Type::Filled;
  fill.fillAmount = 0.25f;
  fill.color = {1, 0.5f, 0, 0.8f};
  RectTransform& clear =
      CreateUiObject(world.scene(), "Clear", canvas.GetComponent<RectTransform>());
  clear.object().AddComponent<Image>().color = {1, 1, 1, 0};

  RunDump dump;
  world.Step(3);
  dump.Capture(world.scene(), store);
  world.Step(2);
  dump.Capture(world.scene(), store);
  const std::string text = dump.Text();
  EXPECT_NE(text.find("\"frame\": 3"), std::string::npos);
  EXPECT_LT(text.find("\"frame\": 3"), text.find("\"frame\": 5"));
  EXPECT_NE(text.find("\"path\": \"HUD/Health\""), std::string::npos);
  EXPECT_EQ(text.find("secret"), std::string::npos);
  EXPECT_NE(text.find("\"Money\": 120"), std::string::npos);
  EXPECT_NE(text.find("\"LookSensitivity\": 1.5"), std::string::npos);
  EXPECT_NE(text.find("\"player\": null"), std::string::npos);
  EXPECT_NE(text.find("\"scene\": null"), std::string::npos) << "no scene was loaded";

  const auto snapshot = nlohmann::json::parse(text)["snapshots"][1];
  std::vector<std::string> paths;
  for (const auto& element : snapshot["ui"]) paths.push_back(element["path"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"HUD/Health", "HUD/Bar"}))
      << "hidden and fully transparent elements are not shown";
  const auto& barElement = snapshot["ui"][1];
  // The bar is centred on a 1920 by 1080 screen, and the rect gives a corner and then the size:
  // 960 - 200 / 2 = 860 and 540 - 50 / 2 = 515.
  EXPECT_EQ(barElement["rect"], nlohmann::json::parse("[860, 515, 200, 50]"));
  // The colour is held in floats, and 0.8f widened to a double is about 0.800000012, which is not
  // equal to 0.8. The dump therefore has to write the short decimal form.
  EXPECT_EQ(barElement["color"], nlohmann::json::parse("[1, 0.5, 0, 0.8]"));
  EXPECT_EQ(barElement["fill"], 0.25);
  EXPECT_FALSE(snapshot["ui"][0].contains("fill")) << "a label has no fill";
}

}  // namespace
}  // namespace rw
