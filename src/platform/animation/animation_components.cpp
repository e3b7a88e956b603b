/*
 * Describes the serialized fields of Animator and BonePath, registers Animator by name, and loads
 * controllers from JSON files in the asset folder. Read lets a controller build on a base; the
 * reader it supplies for that base calls ReadController again with bases switched off, which stops
 * the chain after one level.
 */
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

void RegisterAnimationComponents(ComponentRegistry& registry) {
  registry.Add<Animator>("Animator");
}

namespace {

AnimatorController ReadController(const std::filesystem::path& folder, std::string_view name,
                                  bool mayHaveBase) {
  // Checked before the name is joined into a path, so a rejected name opens no file.
  if (!content::IsPlainAssetName(name)) {
    throw AnimationContentError("animator controller \"" + std::string(name) +
                                "\": a controller name uses only letters, digits, '_' and '-'");
  }
  const std::filesystem::path file = folder / (std::string(name) + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw AnimationContentError(file.string() + ": no such animator controller for \"" +
                                std::string(name) + "\"");
  }
  std::ostringstream text;
  text << in.rdbuf();
  BaseControllerReader readBase;
  if (mayHaveBase) {
    // Holds the caller's `folder` by reference, so the reader must not outlive this call.
    readBase = [&folder](std::string_view base) { return ReadController(folder, base, false); };
  }
  return ParseAnimatorController(text.str(), file.string(), readBase);
}

}  // namespace

AnimatorControllerPtr AssetTraits<AnimatorControllerPtr>::Read(const std::filesystem::path& folder,
                                                               std::string_view name) {
  return std::make_shared<const AnimatorController>(ReadController(folder, name, true));
}

}  // namespace rw
