/*
 * Renders a recipe to mono samples in one buffer. Synthesise sizes the buffer from the recipe's
 * length, lets RenderLayer add each layer to it, then applies saturation and scales the result to
 * the wanted peak. Within a layer each sample goes from noise or oscillator through the optional
 * filter, then takes the envelope and gain. All randomness comes from the recipe's seed. The code
 * relies on the ranges ParseSoundRecipe enforces, such as positive frequencies, cutoffs and q.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/sound_recipe.h"

namespace rw::audio_detail {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// splitmix64: the same seed gives the same noise on every machine.
class NoiseSource {
 public:
  explicit NoiseSource(std::uint64_t seed) : state_(seed) {}
  /// Uniform in [-1, 1).
  float Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly. Dividing by 2^23 gives [0, 2), and subtracting 1 gives
    // [-1, 1).
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 23) - 1.0f;
  }

 private:
  std::uint64_t state_;
};

/// Second-order filter section; coefficients follow the well-known audio-EQ formulas.
class Biquad {
 public:
  void Tune(FilterType type, float cutoff, float q, float sampleRate) {
    // Keeps the cutoff below half the sample rate, where the formulas stop working: at 22050 Hz a
    // cutoff of 20000 becomes 9922.5.
    cutoff = std::clamp(cutoff, 10.0f, 0.45f * sampleRate);
    const float w0 = kTwoPi * cutoff / sampleRate;
    const float cosW = std::cos(w0);
    const float alpha = std::sin(w0) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    switch (type) {
      case FilterType::kLowPass:
        b0_ = b2_ = (1.0f - cosW) / 2.0f / a0;
        b1_ = (1.0f - cosW) / a0;
        break;
      case FilterType::kHighPass:
        b0_ = b2_ = (1.0f + cosW) / 2.0f / a0;
        b1_ = -(1.0f + cosW) / a0;
        break;
      case FilterType::kBandPass:
        b0_ = alpha / a0;
        b1_ = 0.0f;
        b2_ = -alpha / a0;
        break;
    }
    // The coefficients are already divided by a0, so Process needs no division. The sample history
    // is left alone, which lets a sweep retune the filter in mid-sound without restarting it.
    a1_ = -2.0f * cosW / a0;
    a2_ = (1.0f - alpha) / a0;
  }

  float Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

float EnvelopeAt(const Envelope& e, float t) {
  if (t < 0) return 0;
  // With no attack this test fails for every t that gets here, so the division by zero is never
  // reached.
  if (t < e.attack) return t / e.attack;
  t -= e.attack;
  if (t < e.hold) return 1;
  t -= e.hold;
  if (t >= e.decay) return 0;
  // With a decay of 0.5 and a curve of 2, 0.25 seconds into the fall gives (1 - 0.5)^2 = 0.25.
  return std::pow(1.0f - t / e.decay, e.curve);
}

// Expects `phase` in [0, 1), one full cycle. The triangle starts at its top: 1 at phase 0, -1 at
// 0.5.
float Wave(Waveform waveform, float phase) {
  switch (waveform) {
    case Waveform::kSine:
      return std::sin(kTwoPi * phase);
    case Waveform::kSquare:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::kSaw:
      return 2.0f * phase - 1.0f;
    case Waveform::kTriangle:
      return 4.0f * std::abs(phase - 0.5f) - 1.0f;
  }
  return 0;
}

/// `from` at t = 0 to `to` at t = 1, evenly in pitch.
float Sweep(float from, float to, float t) {
  // Needs both ends above zero. From 400 to 1600 the halfway point is 800, one octave from either
  // end.
  return from * std::pow(to / from, t);
}

// Filter coefficients are recomputed this often while a cutoff sweeps.
constexpr int kRetuneInterval = 16;

void RenderLayer(const Layer& layer, std::uint64_t seed, int sampleRate, std::vector<float>& out) {
  // Created once for all repeats, so each repeat of a noise layer continues the sequence and
  // sounds different. The filter and phase start afresh every time.
  NoiseSource noise(seed);
  const float rate = static_cast<float>(sampleRate);
  const float length = layer.envelope.length();
  for (int repeat = 0; repeat < layer.repeatCount; ++repeat) {
    const float start = layer.start + static_cast<float>(repeat) * layer.repeatInterval;
    const auto first = static_cast<std::size_t>(std::lround(start * rate));
    const auto count = static_cast<std::size_t>(std::lround(length * rate));
    Biquad filter;
    float phase = 0;
    // Start and length are rounded separately and can overshoot the buffer: 1.5 + 1.5 samples
    // round to 2 + 2, while the total is 3. The bound drops the excess.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      const float progress = t / length;
      float sample;
      if (layer.kind == Layer::Kind::kNoise) {
        sample = noise.Next();
      } else {
        float frequency = Sweep(layer.frequency, layer.frequencyEnd, progress);
        frequency *= 1.0f + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t);
        sample = Wave(layer.waveform, phase);
        // Phase is accumulated from the current frequency, so the wave stays continuous while
        // sweep and vibrato change the pitch. The next line wraps it back into [0, 1).
        phase += frequency / rate;
        phase -= std::floor(phase);
      }
      if (layer.filter) {
        // True at i = 0, so the filter is tuned before its first sample.
        if (i % kRetuneInterval == 0) {
          filter.Tune(layer.filter->type,
                      Sweep(layer.filter->cutoff, layer.filter->cutoffEnd, progress),
                      layer.filter->q, rate);
        }
        sample = filter.Process(sample);
      }
      out[first + i] += sample * EnvelopeAt(layer.envelope, t) * layer.gain;
    }
  }
}

}  // namespace

std::vector<float> Synthesise(const SoundRecipe& recipe) {
  std::vector<float> samples(
      static_cast<std::size_t>(std::lround(recipe.length() * float(recipe.sampleRate))), 0.0f);
  for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
    // Gives each layer its own noise seed: with seed 1, layers 0 and 1 get 1000003 and 1000004.
    // Moving a layer in the list therefore changes its noise.
    RenderLayer(recipe.layers[i], recipe.seed * 1000003u + i, recipe.sampleRate, samples);
  }
  if (recipe.drive > 0) {
    // Dividing by tanh(drive) keeps full level at full level. With a drive of 2, a sample of 0.5
    // rises to about 0.79. A drive of 0 would divide zero by zero, hence the test above.
    const float norm = std::tanh(recipe.drive);
    for (float& s : samples) s = std::tanh(recipe.drive * s) / norm;
  }
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  // An all-silent mix, for example with every gain at 0, stays silent instead of being divided by
  // zero. Scaling comes after saturation, so the loudest sample ends at `peak` whatever the drive.
  if (loudest > 0) {
    const float scale = recipe.peak / loudest;
    for (float& s : samples) s *= scale;
  }
  return samples;
}

}  // namespace rw::audio_detail
