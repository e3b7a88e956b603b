/*
 * Keeps the list of animators that joined on being enabled and advances the active ones each
 * frame, and stores by name the accessors through which clips drive other components' values.
 */
#include "platform/animation.h"
#include "platform/animation/ui_properties.h"

namespace rw {

Animation* Animation::Of(const Scene& scene) {
  return scene.FindSystem<Animation>();
}

Animation::Animation() {
  animation_detail::RegisterUiProperties(*this);
}

void Animation::RegisterProperty(std::string name, AnimatedPropertyAccess access) {
  properties_[std::move(name)] = std::move(access);
}

const AnimatedPropertyAccess* Animation::FindProperty(std::string_view name) const {
  auto found = properties_.find(name);
  return found == properties_.end() ? nullptr : &found->second;
}

void Animation::Animate() {
  // Drops refs that no longer resolve; a disabled animator keeps its place, since it joins the
  // list once.
  std::erase_if(animators_, [](const Ref<Animator>& animator) { return !animator; });
  // Index loop: an animator's root-motion callback may enable another animator.
  for (std::size_t i = 0; i < animators_.size(); ++i) {
    Animator* animator = animators_[i].get();
    if (animator && animator->isActiveAndEnabled()) {
      animator->Advance(animator->scene().time().deltaTime);
    }
  }
}

}  // namespace rw
