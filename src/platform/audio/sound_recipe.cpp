/*
 * Turns recipe JSON into a checked SoundRecipe, or throws an AudioContentError that names the
 * source, the path of the field and the rule it broke. ParseSoundRecipe parses the text, reads the
 * top-level fields and hands each layer to ReadLayer, which passes its nested objects on to
 * ReadEnvelope and ReadFilter. Each of these wraps its object in a FieldReader, which applies
 * defaults and limits and remembers which names were asked for. RejectUnknown therefore has to
 * come after the last read of an object, or valid fields would be refused.
 */
#include "platform/audio/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/content/json_text.h"

namespace rw::audio_detail {
namespace {

using nlohmann::json;

/// Reads the fields of one JSON object, naming `path` in every complaint.
class FieldReader {
 public:
  // Keeps a reference to `object` and a view of `source`, so both must outlive the reader. An
  // empty `path` stands for the top of the document.
  FieldReader(const json& object, std::string path, std::string_view source)
      : object_(object), path_(std::move(path)), source_(source) {
    if (!object_.is_object()) Fail(path_.empty() ? "the recipe" : path_, "must be an object");
  }

  /// A number; absent gives `fallback`. `valid` tells whether a value is in range.
  float Number(std::string_view name, float fallback, bool (*valid)(float),
               std::string_view limit) {
    // The name is recorded before the lookup, here and in the other readers, so RejectUnknown
    // accepts it however the read turns out.
    seen_.insert(std::string(name));
    auto found = object_.find(name);
    if (found == object_.end()) return fallback;
    // The finite test also catches a number that becomes infinite when narrowed to float, which a
    // check such as NonNegative would let through.
    if (!found->is_number() || !std::isfinite(found->get<float>()) || !valid(found->get<float>())) {
      Fail(Path(name), "must be a number " + std::string(limit));
    }
    return found->get<float>();
  }

  int Integer(std::string_view name, int fallback, int minimum, int maximum) {
    seen_.insert(std::string(name));
    auto found = object_.find(name);
    if (found == object_.end()) return fallback;
    // A value written as 3.0 is stored as floating point and is refused. The range is tested as
    // long long, so a value too big for int is caught before the cast below.
    if (!found->is_number_integer() || found->get<long long>() < minimum ||
        found->get<long long>() > maximum) {
      Fail(Path(name), "must be a whole number from " + std::to_string(minimum) + " to " +
                           std::to_string(maximum));
    }
    return static_cast<int>(found->get<long long>());
  }

  /// One of `choices`, as its index; absent gives `fallback`.
  int Choice(std::string_view name, int fallback, const std::vector<std::string_view>& choices) {
    seen_.insert(std::string(name));
    auto found = object_.find(name);
    if (found == object_.end()) return fallback;
    if (found->is_string()) {
      auto match = std::find(choices.begin(), choices.end(), found->get<std::string>());
      if (match != choices.end()) return static_cast<int>(match - choices.begin());
    }
    // Reached for a value that is not a string as well as for an unknown one; the message lists
    // the choices quoted and separated by commas.
    std::string list;
    for (std::string_view choice : choices) {
      list += (list.empty() ? "\"" : ", \"") + std::string(choice) + "\"";
    }
    Fail(Path(name), "must be one of " + list);
  }

  // Returns a pointer into the document, or null when the field is absent. A field holding JSON
  // null still counts as present, so the nested reader refuses it as not an object.
  const json* Child(std::string_view name) {
    seen_.insert(std::string(name));
    auto found = object_.find(name);
    return found == object_.end() ? nullptr : &*found;
  }

  /// Complains about the first field nobody asked for: a misspelt field would otherwise
  /// be ignored without a word.
  void RejectUnknown() const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (!seen_.contains(it.key())) Fail(Path(it.key()), "is not a recipe field");
    }
  }

  std::string Path(std::string_view name) const {
    // Builds nested names such as "layers[2].envelope.decay", without a leading dot at the top
    // level.
    return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
  }

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw AudioContentError(std::string(source_) + ": " + where + ": " + what);
  }

 private:
  const json& object_;
  std::string path_;
  std::string_view source_;
  std::set<std::string, std::less<>> seen_;
};

bool NonNegative(float v) {
  return v >= 0;
}
bool Positive(float v) {
  return v > 0;
}
bool Fraction(float v) {
  return v >= 0 && v <= 1;
}
bool PeakRange(float v) {
  return v > 0 && v <= 1;
}
bool Audible(float v) {
  return v > 0 && v <= 20000;
}

Envelope ReadEnvelope(const json& value, const std::string& path, std::string_view source) {
  FieldReader r(value, path, source);
  Envelope e;
  e.attack = r.Number("attack", 0.0f, NonNegative, ">= 0 (seconds)");
  e.hold = r.Number("hold", 0.0f, NonNegative, ">= 0 (seconds)");
  // Decay must be above zero, which keeps the envelope's length above zero too; RenderLayer
  // divides by that length.
  e.decay = r.Number("decay", 0.1f, Positive, "> 0 (seconds)");
  e.curve = r.Number("curve", 1.0f, Positive, "> 0");
  r.RejectUnknown();
  return e;
}

Filter ReadFilter(const json& value, const std::string& path, std::string_view source) {
  FieldReader r(value, path, source);
  Filter f;
  f.type = static_cast<FilterType>(r.Choice("type", 0, {"lowpass", "highpass", "bandpass"}));
  f.cutoff = r.Number("cutoff", 1000.0f, Audible, "in (0, 20000] (Hz)");
  // Defaults to the start cutoff, so a filter without "cutoffEnd" stays at one frequency instead
  // of sweeping to the struct's 1000 Hz.
  f.cutoffEnd = r.Number("cutoffEnd", f.cutoff, Audible, "in (0, 20000] (Hz)");
  f.q = r.Number("q", 0.707f, Positive, "> 0");
  r.RejectUnknown();
  return f;
}

Layer ReadLayer(const json& value, const std::string& path, std::string_view source) {
  FieldReader r(value, path, source);
  Layer layer;
  // Choice would quietly take a missing type as noise, so its presence is tested first.
  if (!r.Child("type")) r.Fail(r.Path("type"), "is missing (\"noise\" or \"tone\")");
  layer.kind = static_cast<Layer::Kind>(r.Choice("type", 0, {"noise", "tone"}));
  layer.start = r.Number("start", 0.0f, NonNegative, ">= 0 (seconds)");
  layer.gain = r.Number("gain", 1.0f, NonNegative, ">= 0");
  const json* envelope = r.Child("envelope");
  if (!envelope) r.Fail(r.Path("envelope"), "is missing");
  layer.envelope = ReadEnvelope(*envelope, r.Path("envelope"), source);
  if (const json* filter = r.Child("filter")) {
    layer.filter = ReadFilter(*filter, r.Path("filter"), source);
  }
  // Tone fields are asked for only on tones, so a "wave" or "frequency" on a noise layer ends up
  // refused by RejectUnknown.
  if (layer.kind == Layer::Kind::kTone) {
    layer.waveform =
        static_cast<Waveform>(r.Choice("wave", 0, {"sine", "square", "saw", "triangle"}));
    layer.frequency = r.Number("frequency", 440.0f, Audible, "in (0, 20000] (Hz)");
    layer.frequencyEnd = r.Number("frequencyEnd", layer.frequency, Audible, "in (0, 20000] (Hz)");
    layer.vibratoRate = r.Number("vibratoRate", 0.0f, NonNegative, ">= 0 (Hz)");
    layer.vibratoDepth = r.Number("vibratoDepth", 0.0f, Fraction, "in [0, 1]");
  }
  layer.repeatCount = r.Integer("repeat", 1, 1, 64);
  layer.repeatInterval = r.Number("repeatInterval", 0.0f, NonNegative, ">= 0 (seconds)");
  r.RejectUnknown();
  return layer;
}

}  // namespace

// Layers may overlap or be listed in any order, so the latest end counts, not that of the last
// entry. A layer with start 0.5, three repeats 0.2 apart and a 0.1 second envelope ends at 0.5 +
// 0.4 + 0.1 = 1.0.
float SoundRecipe::length() const {
  float end = 0;
  for (const Layer& layer : layers) end = std::max(end, layer.end());
  return end;
}

SoundRecipe ParseSoundRecipe(std::string_view text, std::string_view source) {
  content::JsonFault fault;
  std::optional<json> parsed = content::ParseJsonText(text, content::JsonShape::kPlain, fault);
  if (!parsed) {
    throw AudioContentError(std::string(source) + ": " +
                            (fault.malformed ? "not valid JSON: " : "") + fault.Message());
  }
  // The readers and the `layers` pointer refer into this document, so it has to stay alive until
  // parsing ends. The recipe holds only copied values.
  const json& document = *parsed;
  FieldReader r(document, "", source);
  SoundRecipe recipe;
  recipe.sampleRate = r.Integer("sampleRate", 22050, 8000, 48000);
  recipe.seed = static_cast<std::uint64_t>(r.Integer("seed", 1, 0, 1 << 30));
  recipe.peak = r.Number("peak", 0.9f, PeakRange, "in (0, 1]");
  recipe.drive = r.Number("drive", 0.0f, NonNegative, ">= 0");
  const json* layers = r.Child("layers");
  if (!layers || !layers->is_array() || layers->empty()) {
    r.Fail("layers", "must be a list of at least one layer");
  }
  for (std::size_t i = 0; i < layers->size(); ++i) {
    recipe.layers.push_back(ReadLayer((*layers)[i], "layers[" + std::to_string(i) + "]", source));
  }
  r.RejectUnknown();
  // Single times have no upper limit, so the total is checked once all layers are known. At the
  // highest sample rate this caps Synthesise's buffer at 480000 samples.
  if (recipe.length() > 10.0f) r.Fail("layers", "make a sound longer than 10 seconds");
  return recipe;
}

}  // namespace rw::audio_detail
