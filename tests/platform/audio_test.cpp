/*
 * Tests sound from playback down to the samples: sources and voices driven by stepping a World,
 * the arithmetic of mixing, and clips synthesised from JSON recipes. Playback tests advance game
 * time in 0.05 s frames and compare a source's own state, which changes at once, with the mixer's
 * voice count, which follows when a frame ends. Recipe tests go from text to samples, then through
 * a library that reads a folder, and finally through the component schema that assigns a clip by
 * name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio.h"
#include "platform/audio/audio_backend.h"
#include "platform/content.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::World;

/// A silent clip of exactly `seconds`.
AudioClipPtr ClipOf(float seconds, std::string name = "test") {
  // At 1000 samples a second, 0.5 s becomes 500 samples; the conversion drops any fraction of a
  // sample.
  return std::make_shared<AudioClip>(std::move(name), 1000,
                                     std::vector<float>(std::size_t(seconds * 1000), 0.0f));
}

// The members initialise in the order written, and audio and source refer to things inside world,
// so world has to stay first.
class AudioSourceTest : public ::testing::Test {
 protected:
  World world{0.05f};
  Audio& audio = world.scene().AddSystem<Audio>();
  AudioSource& source = world.CreateWith<AudioSource>("speaker");
};

TEST_F(AudioSourceTest, PlayingLastsTheClipLengthOverPitchOfGameTime) {
  // Each case leaves a frame on either side of the exact end, so rounding in the summed frame
  // times cannot decide the result. At pitch 2 the 0.5 s clip lasts 0.25 s, or 5 frames: it must
  // still play after 4 and be over after 6.
  struct Case {
    float pitch;
    int framesStillPlaying;
    int framesEnded;
  };
  // 0.5 s clip at 0.05 s frames.
  for (Case c : {Case{1.0f, 9, 11}, Case{2.0f, 4, 6}, Case{0.5f, 19, 21}}) {
    SCOPED_TRACE(c.pitch);
    source.clip = ClipOf(0.5f);
    source.pitch = c.pitch;
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    world.Step(c.framesStillPlaying);
    EXPECT_TRUE(source.isPlaying());
    // Both counts run from Play, so only the difference is stepped here.
    world.Step(c.framesEnded - c.framesStillPlaying);
    EXPECT_FALSE(source.isPlaying());
  }
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingAndWrapsItsTime) {
  source.clip = ClipOf(0.5f);
  source.loop = true;
  source.Play();
  world.Step(30);  // 1.5 s: three plays
  EXPECT_TRUE(source.isPlaying());
  EXPECT_LT(source.time(), 0.5f);
  source.loop = false;  // the current play is the last
  // Eleven frames are 0.55 s, longer than one whole play, so the last play is over wherever in the
  // clip looping was switched off.
  world.Step(11);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, StopEndsPlaybackAndPlayRestartsFromTheBeginning) {
  source.clip = ClipOf(0.5f);
  source.Play();
  world.Step(4);
  EXPECT_NEAR(source.time(), 0.2f, 1e-4f);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.voiceCount(), 1u);  // the mixer catches up at the end of the frame
  world.Step();
  EXPECT_EQ(audio.voiceCount(), 0u);

  source.Play();
  world.Step(4);
  source.Stop();
  source.Play();  // "stop and play" restarts the sound
  EXPECT_EQ(source.time(), 0.0f);
  // Nine frames are 0.45 s. Had the second Play carried on from the 0.2 s already heard, the 0.5 s
  // clip would have ended by now.
  world.Step(9);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipPlayStaysSilent) {
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  world.Step();
  EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndCountAsPlaying) {
  source.clip = ClipOf(0.2f);
  source.Play();
  source.PlayOneShot(ClipOf(0.5f, "long"));
  world.Step();
  EXPECT_EQ(audio.voiceCount(), 2u);
  world.Step(5);  // the clip has ended, the one-shot has not
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.voiceCount(), 1u);
  // This makes 11 frames, or 0.55 s, since both sounds started, which is past the end of the 0.5 s
  // one-shot.
  world.Step(5);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.voiceCount(), 0u);

  source.PlayOneShot(ClipOf(0.5f));
  // Stop has to end one-shots as well as the assigned clip.
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DisablingTheObjectStopsItAndPlayOnAwakeStartsItAgain) {
  source.clip = ClipOf(0.5f);
  source.playOnAwake = true;
  source.object().SetActive(false);
  source.Play();  // an inactive source stays silent
  EXPECT_FALSE(source.isPlaying());
  // The clip is expected to start within SetActive itself, with no frame stepped in between, and
  // to stop just as promptly below.
  source.object().SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  source.object().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, RemovingThePlayingObjectSilencesItsVoice) {
  source.clip = ClipOf(0.5f);
  // Looping keeps the clip from ending by itself, so only the removal can account for the voice
  // going away.
  source.loop = true;
  source.Play();
  world.Step();
  EXPECT_EQ(audio.voiceCount(), 1u);
  world.scene().Remove(source.object());
  // From here the test asks only the mixer and leaves source alone, because it belonged to the
  // removed object.
  world.Step(2);
  EXPECT_EQ(audio.voiceCount(), 0u);
}

// The same bounds of 9 and 11 frames hold with no Audio system in the scene, so a source must
// track its own playing state from game time and not ask the mixer for it.
TEST(AudioStateWithoutMixer, IsPlayingHoldsWithNoAudioSystem) {
  World world(0.05f);
  auto& source = world.CreateWith<AudioSource>("speaker");
  source.clip = ClipOf(0.5f);
  source.Play();
  world.Step(9);
  EXPECT_TRUE(source.isPlaying());
  world.Step(2);
  EXPECT_FALSE(source.isPlaying());
}

TEST(DistanceGain, IsFullWithinMinimumThenInverseAndHeldBeyondMaximum) {
  struct Case {
    float distance, expected;
  };
  // Gain is 1 up to the minimum distance of 2, then the minimum divided by the distance: 4 gives
  // 2/4 = 0.5 and 7 gives 2/7. Past the maximum of 7 it stays at 2/7 instead of falling to
  // silence.
  for (Case c : {Case{0, 1}, Case{2, 1}, Case{4, 0.5f}, Case{7, 2.0f / 7}, Case{50, 2.0f / 7}}) {
    SCOPED_TRACE(c.distance);
    EXPECT_FLOAT_EQ(DistanceGain(c.distance, 2, 7), c.expected);
  }
}

TEST(AudioMix, APositionalVoiceFadesWithDistanceAndComesFromItsSideOfTheListener) {
  World world;
  auto& zombie = world.CreateWith<AudioSource>("zombie");
  zombie.spatialBlend = 1;
  zombie.volume = 0.2f;
  zombie.minDistance = 2;
  zombie.maxDistance = 7;
  zombie.transform().localPosition = {4, 0, 0};

  // At distance 4 with a minimum of 2 the distance factor is 2/4, so a volume of 0.2 gives a gain
  // of 0.1. The direction is a unit vector as the listener sees it, with +x to the right.
  audio_detail::VoiceMix mix = audio_detail::MixFor(zombie, 1, {0, 0, 0}, Euler(0, 0, 0), 1);
  EXPECT_FLOAT_EQ(mix.gain, 0.1f);
  EXPECT_NEAR(glm::distance(mix.direction, Vector3(1, 0, 0)), 0, 1e-5f);  // on the right

  // A turn of 90 degrees about y brings the source straight ahead, which is +z. The last argument
  // scales the gain, so 0.1 becomes 0.05.
  mix = audio_detail::MixFor(zombie, 1, {0, 0, 0}, Euler(0, 90, 0), 0.5f);  // turned to face it
  EXPECT_FLOAT_EQ(mix.gain, 0.05f);
  EXPECT_NEAR(glm::distance(mix.direction, Vector3(0, 0, 1)), 0, 1e-5f);

  zombie.spatialBlend = 0;  // heard the same everywhere
  // Without spatial blend the distance drops out: 0.2 times the second argument, 0.5, gives 0.1,
  // and the direction is kForward whatever the position.
  mix = audio_detail::MixFor(zombie, 0.5f, {0, 0, 0}, Euler(0, 0, 0), 1);
  EXPECT_FLOAT_EQ(mix.gain, 0.1f);
  EXPECT_NEAR(glm::distance(mix.direction, kForward), 0, 1e-5f);
}

TEST(AudioDevice, AskingForASoundCardNeverFailsTheGame) {
  // With or without a sound card, the system comes up and keeps state.
  World world(0.05f);
  // What hasDevice answers depends on the machine, so it is called below but its result is not
  // checked.
  auto& audio = world.scene().AddSystem<Audio>(AudioOutput::kDevice);
  auto& source = world.CreateWith<AudioSource>("speaker");
  source.clip = ClipOf(0.2f);
  source.spatialBlend = 1;
  source.Play();
  world.Step();
  EXPECT_TRUE(source.isPlaying());
  (void)audio.hasDevice();
}

// ---- recipes ----

constexpr const char* kThreeLayers = R"({
  "seed": 4,
  "layers": [
    {"type": "noise", "envelope": {"attack": 0.01, "decay": 0.2},
     "filter": {"type": "lowpass", "cutoff": 3000, "cutoffEnd": 300}},
    {"type": "tone", "wave": "saw", "frequency": 200, "frequencyEnd": 80, "start": 0.1,
     "envelope": {"hold": 0.1, "decay": 0.3}, "vibratoRate": 5, "vibratoDepth": 0.05},
    {"type": "noise", "start": 0.05, "envelope": {"decay": 0.02}, "repeat": 3,
     "repeatInterval": 0.2}
  ]
})";

TEST(SoundRecipe, SynthesisesADeterministicClipOfTheLayersLength) {
  AudioClipPtr a = SynthesiseClip("a", kThreeLayers, "test");
  AudioClipPtr b = SynthesiseClip("b", kThreeLayers, "test");
  // The tone ends at 0.1 + 0.1 + 0.3 s; the last repeat at 0.05 + 0.4 + 0.02 s.
  EXPECT_NEAR(a->length(), 0.5f, 1.0f / 22050);
  // The recipe names no sampleRate, so this is the default.
  EXPECT_EQ(a->sampleRate(), 22050);
  // Samples are compared exactly, and the clip names differ, so the noise may depend on the recipe
  // and its seed but not on the name.
  EXPECT_EQ(a->samples(), b->samples());
  float peak = 0;
  for (float s : a->samples()) {
    // std::max(peak, NaN) returns peak, so a NaN sample would pass unnoticed without this check.
    ASSERT_TRUE(std::isfinite(s));
    peak = std::max(peak, std::abs(s));
  }
  // The result is scaled so that its loudest sample reaches 0.9, a little short of full scale.
  EXPECT_NEAR(peak, 0.9f, 1e-5f);
}

TEST(SoundRecipe, ADifferentSeedGivesDifferentNoise) {
  std::string other = kThreeLayers;
  // The 9 is the length of the text being replaced. The search depends on the exact spacing in
  // kThreeLayers; if it found nothing, replace would throw.
  other.replace(other.find("\"seed\": 4"), 9, "\"seed\": 5");
  EXPECT_NE(SynthesiseClip("a", kThreeLayers, "test")->samples(),
            SynthesiseClip("b", other, "test")->samples());
}

TEST(SoundRecipe, BrokenRecipesNameTheSourceAndTheField) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Messages are matched as fragments, so a case may stop short of the full wording. Column 54 is
  // where 1e999 begins in its text, counted from 1. That number is too big even for a double and
  // is reported with its position, while 1e39 fits a double but not a float and is reported as a
  // bad value of its field.
  const Case cases[] = {
      {R"({"layers": [{"type": "noise", "envelope": {"decay": -1}}]})",
       "bad.json: layers[0].envelope.decay: must be a number > 0"},
      {R"({"layers": [{"type": "tone", "wave": "hum", "envelope": {}}]})",
       "bad.json: layers[0].wave: must be one of \"sine\", \"square\", \"saw\", \"triangle\""},
      {R"({"layers": []})", "bad.json: layers: must be a list of at least one layer"},
      {R"({"layers": [{"type": "noise", "envelope": {}, "volume": 1}]})",
       "bad.json: layers[0].volume: is not a recipe field"},
      {R"({"layers": [{"type": "noise"}]})", "bad.json: layers[0].envelope: is missing"},
      {R"({"layers": [)", "bad.json: not valid JSON"},
      {R"({"sampleRate": 100, "layers": [{"type": "noise", "envelope": {}}]})",
       "bad.json: sampleRate: must be a whole number from 8000 to 48000"},
      {R"({"layers": [{"type": "noise", "envelope": {"attack": 1e999}}]})",
       "bad.json: line 1, column 54: layers[0].envelope.attack: the number 1e999 is beyond"},
      {R"({"layers": [{"type": "noise", "gain": 1e39, "envelope": {}}]})",
       "bad.json: layers[0].gain: must be a number >= 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      SynthesiseClip("bad", c.json, "bad.json");
      // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run when one
      // recipe is wrongly accepted.
      ADD_FAILURE() << "accepted";
    } catch (const AudioContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

class ClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name is part of the folder name, so tests of this fixture can run in parallel
    // processes without deleting each other's files.
    folder = std::filesystem::temp_directory_path() /
             ("rw_sounds_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a library reads it.
    std::ofstream(folder / (name + ".json")) << text;
  }
  std::filesystem::path folder;
};

TEST_F(ClipLibraryTest, FindsClipsByNameAndMakesEachOnce) {
  Write("beep", R"({"layers": [{"type": "tone", "envelope": {"decay": 0.25}}]})");
  AudioClipLibrary library(folder);
  AudioClipPtr clip = library.Get("beep");
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_NEAR(clip->length(), 0.25f, 1e-4f);
  // Equality of the pointers shows that the second Get hands back the clip already made, not an
  // equal new one.
  EXPECT_EQ(library.Get("beep"), clip);
  EXPECT_EQ(library.Check("beep"), "");
  EXPECT_NE(library.Check("boop"), "");
  EXPECT_EQ(SoundRecipeNames(folder), std::vector<std::string>{"beep"});
}

TEST_F(ClipLibraryTest, ABadRecipeFileIsAnErrorNamingTheFileAndField) {
  Write("broken", R"({"layers": [{"type": "noise", "envelope": {"attack": "fast"}}]})");
  AudioClipLibrary library(folder);
  try {
    library.Get("broken");
    FAIL() << "accepted";
  } catch (const AudioContentError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find((folder / "broken.json").string()), std::string::npos) << message;
    EXPECT_NE(message.find("layers[0].envelope.attack"), std::string::npos) << message;
  }
}

TEST_F(ClipLibraryTest, MissingRecipesAndNamesWithPathsAreRefused) {
  AudioClipLibrary library(folder);
  EXPECT_THROW(library.Get("nothing"), AudioContentError);
  // The folder is empty, so this exception alone could also mean a missing file; the message
  // checked next shows that the name itself is refused.
  EXPECT_THROW(library.Get("../sounds/beep"), AudioContentError);
  EXPECT_NE(library.Check("../beep").find("a sound name uses only"), std::string::npos);
}

TEST(GameSounds, EveryRecipeMakesAClipOfSoundSamples) {
  AudioClipLibrary library(DefaultContentDirectory() / "sounds");
  const std::vector<std::string> names = SoundRecipeNames(library.folder());
  // These names must exist, while the loop further down covers every recipe in the folder, listed
  // here or not.
  for (const char* expected : {"pistol_shot", "rifle_shot", "shotgun_shot", "reload_mag_out",
                               "reload_mag_in", "shell_insert", "equip", "melee_swing", "melee_hit",
                               "zombie_pain_4", "zombie_groan_4", "zombie_attack", "player_hurt_4",
                               "footstep_1", "ui_click", "pickup", "heal", "crate_open"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    AudioClipPtr clip = library.Get(name);
    ASSERT_GT(clip->length(), 0.0f);
    EXPECT_LE(clip->length(), 10.0f);
    float peak = 0;
    for (float s : clip->samples()) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    // The lower bound catches a recipe that is valid but almost silent, and the upper one catches
    // samples beyond full scale.
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
  }
}

TEST(AudioContent, SourcesAreAuthoredWithClipsByRecipeName) {
  ComponentRegistry registry;
  RegisterAudioComponents(registry);
  const ComponentType* type = registry.Find("AudioSource");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(registry.Find("AudioListener"), nullptr);
  const FieldInfo* clipField = type->FindField("clip");
  ASSERT_NE(clipField, nullptr);
  // Scene files reach the clip through this field description: the kind marks the value as an
  // asset name, and the function pointers beside it check the name and assign the clip.
  EXPECT_EQ(clipField->type->kind, ValueKind::kAsset);
  EXPECT_EQ(clipField->type->assetKind, "audio clip");
  ASSERT_NE(clipField->type->checkAsset, nullptr);
  Assets assets(DefaultContentDirectory());
  EXPECT_EQ(clipField->type->checkAsset(assets, "rifle_shot"), "");
  // A misspelt name has to be reported with the file that was looked for, so that an author can
  // see the typing error.
  EXPECT_NE(clipField->type->checkAsset(assets, "rifle_shoot").find("rifle_shoot.json"),
            std::string::npos);
  ASSERT_NE(type->FindMethod("Play"), nullptr);

  World world;
  auto& source = world.CreateWith<AudioSource>("speaker");
  // The assignment works on the untyped address of the member, so the object passed to address
  // must be of the component type the field came from.
  clipField->type->assignAsset(assets, clipField->address(&source), "ui_click");
  ASSERT_NE(source.clip, nullptr);
  EXPECT_EQ(source.clip->name(), "ui_click");
  EXPECT_THROW(clipField->type->assignAsset(assets, clipField->address(&source), "no_such_sound"),
               AudioContentError);
  clipField->type->assignAsset(assets, clipField->address(&source), "");
  EXPECT_EQ(source.clip, nullptr);
}

}  // namespace
}  // namespace rw
