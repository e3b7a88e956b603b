#pragma once

// Sound: clips synthesised from recipes in content/sounds/, audio sources on scene objects,
// the listener on the camera, and the `Audio` system that mixes them on the sound card (or
// on nothing, headless). A source's playing state lives in the source and runs on game
// time, so "is playing" means the same with or without a sound card.

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/schema.h"

namespace rw {

/// Mono sound data, immutable once made; shared by every source that plays it.
class AudioClip {
 public:
  /// `sampleRate` in Hz, > 0; samples in [-1, 1].
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  const std::string& name() const { return name_; }
  /// Seconds.
  float length() const;
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A missing or broken sound recipe; the message names the file and the field.
class AudioContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Synthesises the clip described by a recipe (the JSON text of a content/sounds file).
/// `source` names the recipe in error messages. Throws AudioContentError.
AudioClipPtr SynthesiseClip(std::string_view name, std::string_view recipeJson,
                            std::string_view source);

/// Clips are authored by recipe name ("rifle_shot" for content/sounds/rifle_shot.json),
/// each synthesised once; an unknown or broken recipe throws AudioContentError, and ""
/// means no clip.
template <>
struct AssetTraits<AudioClipPtr> : LibraryAsset<AudioClipPtr> {
  static constexpr std::string_view kKind = "audio clip";
  static constexpr std::string_view kFolder = "sounds";
  static AudioClipPtr Read(const std::filesystem::path& folder, std::string_view name);
};
using AudioClipLibrary = AssetLibrary<AudioClipPtr>;

/// Every recipe name in a folder of sound recipes, sorted.
std::vector<std::string> SoundRecipeNames(const std::filesystem::path& folder);

/// Gain of a positional source at `distance` metres: 1 up to `minDistance`, then
/// minDistance / distance, held at its value at `maxDistance` beyond it.
float DistanceGain(float distance, float minDistance, float maxDistance);

/// Plays clips from its object's position.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  /// 0 to 1.
  float volume = 1.0f;
  /// Playback rate; 2 plays an octave up in half the time. > 0 (smaller values act as 0.01).
  float pitch = 1.0f;
  bool loop = false;
  /// 0: heard the same everywhere; 1: fully positional.
  float spatialBlend = 0.0f;
  /// Metres within which a positional source is heard at full volume; > 0.
  float minDistance = 1.0f;
  /// Metres beyond which it grows no quieter.
  float maxDistance = 500.0f;
  /// Starts playing when the component is enabled.
  bool playOnAwake = false;

  /// Plays `clip` from its start (restarting it if it is playing). Without a clip the
  /// source stays silent.
  void Play();
  /// Stops the clip and any one-shots.
  void Stop();
  /// Plays `oneShot` once over whatever the source is playing; `volumeScale` multiplies
  /// `volume`. It counts as playing until it ends.
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
  /// Playing the clip or a one-shot. A clip ends after length / pitch seconds of game
  /// time unless it loops.
  bool isPlaying() const;
  /// Seconds into the clip.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Schema<AudioSource>& s);

 private:
  friend class Audio;
  struct OneShot {
    AudioClipPtr clip;
    float volumeScale;
    double endTime;
  };

  void Advance() const;
  float EffectivePitch() const;

  // Playback runs on game time and is brought up to date whenever it is looked at.
  mutable bool playing_ = false;
  mutable float position_ = 0;  // seconds into the clip
  mutable double advancedTo_ = 0;
  std::uint32_t playSerial_ = 0;  // counts Play calls, so the mixer hears restarts
  std::uint32_t stopSerial_ = 0;  // counts Stop calls, which also silence one-shots
  bool tracked_ = false;          // known to the Audio system
  mutable std::vector<OneShot> oneShots_;
};

/// Where the scene is heard from; put one on the camera.
class AudioListener : public Component {
 public:
  void OnEnable() override;
  static void Describe(Schema<AudioListener>& s);
};

enum class AudioOutput {
  kNone,    ///< keep state only: headless runs and tests
  kDevice,  ///< the default sound card; falls back to kNone with a log line if it fails
};

/// Mixes the scene's audio sources for the listener. Add it before creating objects.
class Audio : public SceneSystem {
 public:
  explicit Audio(AudioOutput output = AudioOutput::kNone);
  ~Audio() override;

  /// The scene's mixer, or null: sources in a scene without one stay silent.
  static Audio* Of(const Scene& scene);

  /// A sound card is open.
  bool hasDevice() const;
  /// 0 to 1, multiplies every source.
  float masterVolume = 1.0f;
  /// Voices the backend is sounding right now (main clips and one-shots).
  std::size_t voiceCount() const;

  /// Brings the sound card in line with the sources, after the frame's game work.
  void Render() override;

 private:
  friend class AudioSource;
  friend class AudioListener;
  struct State;

  void Track(AudioSource& source);
  void StartOneShot(AudioSource& source, const AudioSource::OneShot& shot);
  void SetListener(AudioListener& listener);

  std::unique_ptr<State> state_;
};

/// Adds AudioSource and AudioListener to the content registry.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace rw
