#include <array>

#include "platform/animation.h"

namespace rw {
namespace {

constexpr std::array<std::string_view, 20> kBoneNames = {
    "Hips",          "Spine",         "Chest",         "UpperChest",    "Neck",
    "Head",          "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm",  "LeftHand",
    "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg",
    "LeftLowerLeg",  "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot",
};
static_assert(kBoneNames.size() == static_cast<std::size_t>(HumanBone::RightFoot) + 1);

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
  return kBoneNames[static_cast<std::size_t>(bone)];
}

std::optional<HumanBone> HumanBoneNamed(std::string_view name) {
  for (std::size_t i = 0; i < kBoneNames.size(); ++i) {
    if (kBoneNames[i] == name) return static_cast<HumanBone>(i);
  }
  return std::nullopt;
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
  if (auto mapped = boneMap.find(bone); mapped != boneMap.end()) {
    return transform().Find(mapped->second);
  }
  // Nearest first, so a body's own chest wins over one on a carried prop.
  return FindNamed(transform(), HumanBoneName(bone));
}

}  // namespace rw
