/*
 * Turns a recipe name into a clip: Read checks the name, loads the whole JSON text and passes it
 * to SynthesiseClip, which parses it and renders the samples. The file path travels along as the
 * source, so parse errors can name it. SoundRecipeNames filters by the same name rule as Read, so
 * it lists no name that Read would refuse as malformed.
 */
#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/audio.h"
#include "platform/audio/sound_recipe.h"
#include "platform/content/asset_names.h"

namespace rw {

// A rate below 1 is raised to 1, so length() never divides by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)), samples_(std::move(samples)) {}

float AudioClip::length() const {
  return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

AudioClipPtr SynthesiseClip(std::string_view name, std::string_view recipeJson,
                            std::string_view source) {
  const audio_detail::SoundRecipe recipe = audio_detail::ParseSoundRecipe(recipeJson, source);
  return std::make_shared<const AudioClip>(std::string(name), recipe.sampleRate,
                                           audio_detail::Synthesise(recipe));
}

AudioClipPtr AssetTraits<AudioClipPtr>::Read(const std::filesystem::path& folder,
                                             std::string_view name) {
  // Checked before the path is built, so a name with separators or dots cannot lead out of the
  // folder.
  if (!content::IsPlainAssetName(name)) {
    throw AudioContentError("sound \"" + std::string(name) +
                            "\": a sound name uses only letters, digits, '_' and '-'");
  }
  const std::filesystem::path file = folder / (std::string(name) + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw AudioContentError(file.string() + ": no such sound recipe for \"" + std::string(name) +
                            "\"");
  }
  std::ostringstream text;
  text << in.rdbuf();
  return SynthesiseClip(name, text.str(), file.string());
}

std::vector<std::string> SoundRecipeNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  // With an error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    if (entry.path().extension() == ".json" &&
        content::IsPlainAssetName(entry.path().stem().string())) {
      names.push_back(entry.path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace rw
