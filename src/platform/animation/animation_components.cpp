#include <fstream>
#include <sstream>

#include "platform/animation.h"
#include "platform/content/asset_names.h"

namespace rw {

void BonePath::Describe(Schema<BonePath>& s) {
  s.Field("bone", &BonePath::bone);
  s.Field("path", &BonePath::path);
}

void Animator::Describe(Schema<Animator>& s) {
  s.Field("controller", &Animator::controller);
  s.Field("speed", &Animator::speed);
  s.Field("applyRootMotion", &Animator::applyRootMotion);
  s.Field("boneMap", &Animator::boneMap);
}

std::string AssetTraits<AnimatorControllerPtr>::Check(std::string_view name) {
  if (name.empty()) return {};
  try {
    AnimatorControllers::Get(name);
    return {};
  } catch (const AnimationContentError& error) {
    return error.what();
  }
}

void RegisterAnimationComponents(ComponentRegistry& registry) {
  registry.Add<Animator>("Animator");
}

AnimatorControllerLibrary::AnimatorControllerLibrary(std::filesystem::path folder)
    : folder_(std::move(folder)) {}

AnimatorControllerPtr AnimatorControllerLibrary::Get(std::string_view name) {
  if (auto found = controllers_.find(name); found != controllers_.end()) return found->second;
  if (!content::IsPlainAssetName(name)) {
    throw AnimationContentError("animator controller \"" + std::string(name) +
                                "\": a controller name uses only letters, digits, '_' and '-'");
  }
  const std::filesystem::path file = folder_ / (std::string(name) + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw AnimationContentError(file.string() + ": no such animator controller for \"" +
                                std::string(name) + "\"");
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto controller = std::make_shared<const AnimatorController>(
      ParseAnimatorController(text.str(), file.string()));
  controllers_.emplace(std::string(name), controller);
  return controller;
}

namespace AnimatorControllers {

AnimatorControllerLibrary& Library() {
  static AnimatorControllerLibrary library(std::filesystem::path(ROTWALKER_CONTENT_DIR) /
                                           "animators");
  return library;
}

AnimatorControllerPtr Get(std::string_view name) {
  return Library().Get(name);
}

}  // namespace AnimatorControllers

}  // namespace rw
