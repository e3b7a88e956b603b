#pragma once

// Null-safe calls on the optional references of the HUD, animators and sounds: a reference
// that content leaves empty means the feature is absent in this scene.

#include <string>
#include <string_view>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace rw {

/// "Kills: 12". Built by appending, which also keeps GCC 12's -Wrestrict quiet.
inline std::string WithNumber(std::string_view label, long long value) {
  std::string text(label);
  text += std::to_string(value);
  return text;
}

inline void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
template <class T>
void ShowObjectOf(const Ref<T>& component, bool shown) {
  if (component) component->object().SetActive(shown);
}

inline void SetBool(const Ref<Animator>& animator, std::string_view name, bool value) {
  if (animator) animator->SetBool(name, value);
}
inline void SetTrigger(const Ref<Animator>& animator, std::string_view name) {
  if (animator) animator->SetTrigger(name);
}
inline void SetInteger(const Ref<Animator>& animator, std::string_view name, int value) {
  if (animator) animator->SetInteger(name, value);
}
inline void SetFloat(const Ref<Animator>& animator, std::string_view name, float value) {
  if (animator) animator->SetFloat(name, value);
}

inline void ShowText(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}
inline void SetFill(const Ref<Image>& image, float fraction) {
  if (image) image->fillAmount = fraction;
}

/// Gives the source the clip at this pitch and plays it from the start.
inline void PlayClip(const Ref<AudioSource>& source, std::shared_ptr<const AudioClip> clip,
                     float pitch) {
  if (!source) return;
  source->clip = std::move(clip);
  source->pitch = pitch;
  source->Stop();
  source->Play();
}

}  // namespace rw
