/*
 * Checks that a recorded run can be played again exactly, and that a recording which cannot be is
 * refused with a reason. The first test goes through whole runs: one `HeadlessRun` writes a
 * recording from uneven frames, a second steps through it, and their dumps and reports must match.
 * The second test uses the writer and reader alone, comparing each event field by field. The
 * remaining tests start from `kGood`, a small valid recording, and change it one place at a time.
 * The writer has to be finished before its file is read, because the reader demands an end line.
 */
#include "app/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/headless_runner.h"
#include "app/options.h"
#include "platform/scene.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Opened as binary so that dumps are compared byte for byte, without newline translation. A file
// that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The run's report without what names its own files.
std::string Report(const std::string& out) {
  std::istringstream lines(out);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("preferences: ") || line.starts_with("dump: ")) continue;
    kept += line + "\n";
  }
  return kept;
}

// A window's frames are never equally long; the bot, or a player's fingers, play the
// shipped Yard on them.
TEST(Recording, AWindowStyleRunReplaysHeadlessToTheSameDumpAndReport) {
  // `script` is null when the bot plays, and `written` is then not looked at.
  struct Play {
    const char* name;
    bool autoplay;
    const char* script;   // touches, when the bot does not play
    const char* written;  // what the file holds of the input
  };
  // The fingers overlap on purpose: finger 0 stays down until 2.5 s while finger 1 drags from 0.4
  // to 1.9 s, so the recording has to keep the two apart.
  const Play plays[] = {
      {"the bot", true, nullptr, ""},
      {"fingers", false, R"({"events": [
          {"at": 0.2, "touch": "down", "finger": 0, "position": [300, 300]},
          {"at": 0.3, "touch": "move", "finger": 0, "position": [300, 420]},
          {"at": 0.4, "drag": {"from": [1200, 700], "to": [1350, 640], "seconds": 1.5},
           "finger": 1},
          {"at": 2.5, "touch": "up", "finger": 0, "position": [300, 420]}]})",
       " td 0 300 300"},
  };
  for (const Play& play : plays) {
    SCOPED_TRACE(play.name);
    // Each run gets its own data folder, so the replay cannot pick up preferences that the
    // recorded run saved.
    testing::TempDirectory files, recordedData, replayedData;
    Options recorded;
    recorded.headless = true;
    recorded.scene = "Yard";
    recorded.autoplay = play.autoplay;
    if (play.script) {
      recorded.inputScript = files.path() / "script.json";
      std::ofstream(recorded.inputScript) << play.script;
    }
    recorded.seed = 7;
    recorded.dataDirectory = recordedData.path();
    recorded.recordFile = files.path() / "run.rec";
    recorded.dumpFile = files.path() / "recorded.json";
    recorded.dumpFrames = {150};
    std::ostringstream recordedOut, err;
    int exitCode = 0;
    std::unique_ptr<HeadlessRun> run = HeadlessRun::Start(recorded, recordedOut, err, exitCode);
    ASSERT_TRUE(run) << err.str();
    // One round of the seven lengths lasts 0.2171 s, so 600 frames cover about 18.5 s. Frame 150,
    // where the dump is taken, falls near 4.6 s, after the script's last touch at 2.5 s. The round
    // includes a stall of 0.12 s and a frame of almost no length.
    constexpr float kFrameTimes[] = {0.016f, 0.021f, 0.0093f, 0.034f, 0.0167f, 0.12f, 0.0001f};
    for (int frame = 0; frame < 600; ++frame) run->StepFrame(kFrameTimes[frame % 7]);
    ASSERT_EQ(run->Finish(0), 0) << err.str();
    // Taken now because `reset()` destroys the run, and its scene with it.
    const std::int64_t frames = run->scene().time().frameCount;
    run.reset();
    const std::string text = ReadFile(recorded.recordFile);
    if (play.autoplay) {
      EXPECT_THAT(text, Not(HasSubstr(" td "))) << "the bot's touches are made again";
    } else {
      EXPECT_THAT(text, HasSubstr(play.written));
    }

    // Scene, seed, bot and script are left unset here: the replay has to take them from the
    // recording.
    Options replayed;
    replayed.headless = true;
    replayed.dataDirectory = replayedData.path();
    replayed.replayFile = recorded.recordFile;
    replayed.dumpFile = files.path() / "replayed.json";
    replayed.dumpFrames = {150};
    std::ostringstream replayedOut;
    run = HeadlessRun::Start(replayed, replayedOut, err, exitCode);
    ASSERT_TRUE(run) << err.str();
    // No frame time is passed, since each length comes from the recording. The call gives false
    // once the frames are used up, so the body stays empty.
    while (run->StepRecordedFrame()) {
    }
    ASSERT_EQ(run->Finish(0), 0) << err.str();

    // Compared first, because a replay that stopped early would also differ in its dump and
    // report, and less clearly.
    EXPECT_EQ(run->scene().time().frameCount, frames);
    EXPECT_EQ(ReadFile(replayed.dumpFile), ReadFile(recorded.dumpFile));
    EXPECT_EQ(Report(replayedOut.str()), Report(recordedOut.str()));
    // Guards against two runs that match only because nothing happened in them.
    if (play.autoplay) {
      EXPECT_THAT(recordedOut.str(), HasSubstr("kills"));
    }
  }
}

// Writes four frames: an empty one, one with the whole list, one with a single move and one with a
// drag of another length. Everything is compared with plain equality, floats included, so the text
// form may not round a value.
TEST(Recording, EveryKindOfEventReadsBackAsWritten) {
  testing::TempDirectory files;
  const std::filesystem::path file = files.path() / "events.rec";
  std::string error;
  auto writer =
      RecordingWriter::Open(file, {.build = "b", .content = "c", .scene = "A Scene"}, error);
  ASSERT_TRUE(writer) << error;
  using Kind = InputEvent::Kind;
  // Fields an event leaves out are compared as well, so the reader must leave them at their
  // defaults. Values such as 0.1f and 1e-7f have no exact short decimal form, and finger 4 moves
  // without ever having gone down.
  const std::vector<InputEvent> events = {
      {.kind = Kind::KeyDown, .key = Key::LeftShift},
      {.kind = Kind::KeyUp, .key = Key::F12},
      {.kind = Kind::MouseMove, .position = {0.1f, 1079.9f}, .motion = {-3.25f, 1e-7f}},
      {.kind = Kind::MouseButtonDown, .button = MouseButton::Right, .position = {5, 6}},
      {.kind = Kind::MouseButtonUp, .button = MouseButton::Middle, .position = {7, 8}},
      {.kind = Kind::MouseWheel, .motion = {0, -1.5f}},
      {.kind = Kind::TouchDown, .fingerId = 2, .position = {1233.6f, 648.01f}},
      {.kind = Kind::TouchMove, .fingerId = 2, .position = {1177.6069f, -0.5f}},
      {.kind = Kind::TouchMove, .fingerId = 4, .position = {3, 4}},
      {.kind = Kind::TouchUp, .fingerId = 2, .position = {1e-30f, 2}},
      {.kind = Kind::TouchCancel, .fingerId = 4, .position = {3, 4}},
      {.kind = Kind::ScreenResize, .position = {800, 600}},
      {.kind = Kind::FocusLost},
  };
  Time time;
  time.unscaledDeltaTime = 0.0123456f;
  writer->Frame(time, {}, false);
  writer->Frame(time, events, false);
  // Finger 2 moves again although the frame before ended with its release, and must still come
  // back at its full position.
  writer->Frame(time, std::span(events).subspan(7, 1), false);
  // A drag at a steady pace, then jumps across signs, exponents and the whole screen.
  const std::vector<InputEvent> drag = {
      {.kind = Kind::TouchDown, .fingerId = 15, .position = {100, 100}},
      {.kind = Kind::TouchMove, .fingerId = 15, .position = {101, 99}},
      {.kind = Kind::TouchMove, .fingerId = 15, .position = {102, 98}},
      {.kind = Kind::TouchMove, .fingerId = 15, .position = {103, 97}},
      {.kind = Kind::TouchMove, .fingerId = 15, .position = {-0.25f, 1e6f}},
      {.kind = Kind::TouchMove, .fingerId = 15, .position = {0.25f, -1e6f}},
      {.kind = Kind::TouchMove, .fingerId = 15, .position = {1e-30f, 0}},
      {.kind = Kind::TouchMove, .fingerId = 15, .position = {512.5f, 511.99f}},
      {.kind = Kind::TouchUp, .fingerId = 15, .position = {512.5f, 511.99f}},
  };
  // A new frame length after three equal ones, so the reader may not simply carry the earlier
  // length on.
  Time longer = time;
  longer.unscaledDeltaTime = 0.0400001f;
  writer->Frame(longer, drag, false);
  ASSERT_TRUE(writer->Finish(error)) << error;
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  // The finger goes from (100, 100) to (101, 99), (102, 98) and (103, 97), the same step of +1 and
  // -1 each time. Repeating a step takes only the finger id and the letter A.
  EXPECT_THAT(text.str(), HasSubstr(" 15A 15A "));  // the steady pace costs a letter a move

  auto read = ReadRecording(file);
  // The `std::get` after `<<` runs only when the assertion fails, so a good recording does not
  // make it throw.
  ASSERT_TRUE(std::holds_alternative<Recording>(read)) << std::get<std::string>(read);
  const Recording& recording = std::get<Recording>(read);
  EXPECT_EQ(recording.header.scene, "A Scene");
  EXPECT_FALSE(recording.header.touchScreen);
  ASSERT_EQ(recording.frames.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(recording.frames[i].seconds, 0.0123456f);
  EXPECT_EQ(recording.frames[3].seconds, 0.0400001f);
  ASSERT_EQ(recording.frames[1].events.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const InputEvent& got = recording.frames[1].events[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.kind, events[i].kind);
    EXPECT_EQ(got.key, events[i].key);
    EXPECT_EQ(got.button, events[i].button);
    EXPECT_EQ(got.fingerId, events[i].fingerId);
    EXPECT_EQ(got.position, events[i].position);
    EXPECT_EQ(got.motion, events[i].motion);
  }
  EXPECT_EQ(recording.frames[2].events.at(0).position, events[7].position);
  ASSERT_EQ(recording.frames[3].events.size(), drag.size());
  for (std::size_t i = 0; i < drag.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recording.frames[3].events[i].fingerId, 15);
    EXPECT_EQ(recording.frames[3].events[i].position, drag[i].position);
  }
}

constexpr std::string_view kGood =
    "rotwalker-recording 3\n"
    "build b\n"
    "content c\n"
    "seed 1\n"
    "scene Yard\n"
    "player input\n"
    "device touch\n"
    "screen 1920 1080\n"
    "quiet 2 0.016666668\n"
    "frame 0.02 td 0 10 20 kd W\n"
    "0I21\n"
    "/1 ku W\n"
    "/\n"
    "end 6\n";

// `from` must occur in `kGood`, as replacing at a position that was not found throws.
struct Damage {
  std::string_view from, to;  // the first `from` becomes `to`
  std::string_view message;
};

TEST(Recording, ATruncatedOrHandEditedRecordingNamesTheLineAtFault) {
  // The undamaged text has to parse, or the failures below would prove nothing about the damage.
  ASSERT_TRUE(std::holds_alternative<Recording>(ParseRecording(std::string(kGood), "r.rec")));
  const Damage damages[] = {
      {"0I21\n/1 ku W\n/\nend 6\n", "", "r.rec:11: the recording stops before its end line"},
      {"td 0 10 20 kd W\n", "td 0 10\n", "r.rec:10: expected y, found the end"},
      {"kd W", "kd Wobble", "r.rec:10: unknown key \"Wobble\""},
      {"kd W", "zz 3", "r.rec:10: unknown event \"zz\""},
      {"frame 0.02", "frame -1", "r.rec:10: expected the frame's seconds"},
      {"td 0 10", "td 0 nan", "r.rec:10: expected x"},
      {"td 0", "td -1", "r.rec:10: expected a finger id"},
      {"0I21", "0q______", "r.rec:11: expected the move along x to stay within"},
      {"0I21", "0I2", "r.rec:11: the move \"0I2\" holds 1 digits, its letter asks for 2"},
      {"0I21", "0~21", "r.rec:11: expected a move's length letter after the finger id"},
      {"0I21", "0I2!", "r.rec:11: expected the move along y, not the letter \"!\""},
      {"end 6", "end 5", "r.rec:14: the end line counts 5 frames, the lines above 6"},
      {"end 6\n", "end 6\nquiet 1 0.1\n", "r.rec:15: nothing may follow the end line"},
      {"/1 ku", "/1234567 ku", "r.rec:12: the duration change \"/1234567\" holds more than 6"},
      {"/1 ku", "/______ ku",
       "r.rec:12: the duration change \"/______\" leaves the frame outside 0"},
      {"/1 ku", "/1! ku", "r.rec:12: expected a duration change, not the letter \"!\""},
      {"quiet 2 0.016666668\nframe 0.02", "/2", "r.rec:9: the first frame gives its seconds"},
      {"player input", "player autoplay", "r.rec:10: a recording of the bot holds no input"},
      {"rotwalker-recording 3", "rotwalker-recording 2",
       "r.rec:1: \"rotwalker-recording 2\" is another version of the format; this build reads "
       "\"rotwalker-recording 3\""},
      {"seed 1", "seed one", "r.rec:4: expected the seed"},
      {"player input", "player robot", "r.rec:6: expected \"autoplay\" or \"input\""},
      {"quiet 2 0.016666668\nframe 0.02 ", "", "r.rec:9: expected \"frame\" or \"quiet\""},
      {"rotwalker-recording 3", "{\"events\": []}", "r.rec:1: not a recording"},
  };
  for (const Damage& damage : damages) {
    // A fresh copy for each row, so damages never add up.
    std::string text(kGood);
    text.replace(text.find(damage.from), damage.from.size(), damage.to);
    auto read = ParseRecording(text, "r.rec");
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << text;
    EXPECT_THAT(std::get<std::string>(read), HasSubstr(damage.message)) << text;
  }
}

// The build is checked before the content. The recording differs in both, so the first run names
// the build, and only after that is corrected does the second run reach the content.
TEST(Recording, ARecordingFromAnotherBuildIsRefused) {
  testing::TempDirectory files;
  const std::filesystem::path file = files.path() / "old.rec";
  std::string text(kGood);
  std::ofstream(file) << text;
  Options options;
  options.headless = true;
  options.dataDirectory = files.path();
  options.replayFile = file;
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(options, out, err), 2);
  EXPECT_THAT(err.str(),
              HasSubstr(file.string() + ": recorded by build b, but this is build " +
                        BuildVersion() + "; a recording replays only on the build that made it"));

  // Seven characters are the length of `build b`, whose first match is the header's second line.
  // Opening the file again for writing empties it first.
  text.replace(text.find("build b"), 7, "build " + BuildVersion());
  std::ofstream(file) << text;
  err.str("");
  EXPECT_EQ(RunHeadless(options, out, err), 2);
  EXPECT_THAT(err.str(), HasSubstr("recorded on content c, but"));
}

}  // namespace
}  // namespace rw
