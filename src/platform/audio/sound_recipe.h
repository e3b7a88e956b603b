#pragma once

// A sound effect as data: layers of noise or tones, each shaped by an envelope and an
// optional sweeping filter, mixed, saturated and normalised.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw::audio_detail {

struct Envelope {
  float attack = 0.0f;  ///< seconds of linear rise, >= 0
  float hold = 0.0f;    ///< seconds at full level, >= 0
  float decay = 0.1f;   ///< seconds of fall to silence, > 0
  float curve = 1.0f;   ///< fall shape: 1 linear, larger falls faster at first; > 0
  float length() const { return attack + hold + decay; }
};

enum class FilterType { kLowPass, kHighPass, kBandPass };

struct Filter {
  FilterType type = FilterType::kLowPass;
  float cutoff = 1000.0f;     ///< Hz at the start of the layer, > 0
  float cutoffEnd = 1000.0f;  ///< Hz at its end (an exponential sweep)
  float q = 0.707f;           ///< resonance, > 0
};

enum class Waveform { kSine, kSquare, kSaw, kTriangle };

struct Layer {
  enum class Kind { kNoise, kTone } kind = Kind::kNoise;
  float start = 0.0f;  ///< seconds
  float gain = 1.0f;
  Envelope envelope;
  std::optional<Filter> filter;
  // Tones only.
  Waveform waveform = Waveform::kSine;
  float frequency = 440.0f;     ///< Hz at the start
  float frequencyEnd = 440.0f;  ///< Hz at the end (an exponential sweep)
  float vibratoRate = 0.0f;     ///< Hz
  float vibratoDepth = 0.0f;    ///< fraction of the frequency
  // The layer sounds `repeatCount` times, `repeatInterval` seconds apart.
  int repeatCount = 1;
  float repeatInterval = 0.0f;

  /// Seconds from the clip's start to the end of the layer's last repeat.
  float end() const { return start + float(repeatCount - 1) * repeatInterval + envelope.length(); }
};

struct SoundRecipe {
  int sampleRate = 22050;
  std::uint64_t seed = 1;
  float peak = 0.9f;   ///< loudest sample after normalising, (0, 1]
  float drive = 0.0f;  ///< soft saturation, 0 for none
  std::vector<Layer> layers;

  /// Seconds: the end of the last layer.
  float length() const;
};

/// Reads a recipe; `source` names it in errors. Throws AudioContentError naming the field.
SoundRecipe ParseSoundRecipe(std::string_view json, std::string_view source);

/// Renders the recipe to mono samples; the same recipe always gives the same samples.
std::vector<float> Synthesise(const SoundRecipe& recipe);

}  // namespace rw::audio_detail
