#include <iterator>

#include "platform/animation.h"

namespace rw {
namespace {

constexpr auto& kBones = EnumTraits<HumanBone>::kNames;
static_assert(std::size(kBones) == static_cast<std::size_t>(HumanBone::RightFoot) + 1);

Transform* FindNamed(Transform& from, std::string_view name) {
  for (SceneObject* child : from.children()) {
    if (child->name == name) return &child->transform;
  }
  for (SceneObject* child : from.children()) {
    if (Transform* found = FindNamed(child->transform, name)) return found;
  }
  return nullptr;
}

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
  return kBones[static_cast<std::size_t>(bone)].name;
}

std::optional<HumanBone> HumanBoneNamed(std::string_view name) {
  for (const auto& entry : kBones) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
  for (const BonePath& mapped : boneMap) {
    if (mapped.bone == bone) return transform().Find(mapped.path);
  }
  // Nearest first, so a body's own chest wins over one on a carried prop.
  return FindNamed(transform(), HumanBoneName(bone));
}

}  // namespace rw
