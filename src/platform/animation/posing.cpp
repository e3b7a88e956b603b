#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/log.h"

namespace rw {
namespace {

/// Where a state's clock falls inside its clip: wrapped for loops, held at the ends.
float ClipTime(const AnimationClip& clip, float time) {
  // A clock run past the float range by an extreme speed holds at an end.
  if (!std::isfinite(time)) return time > 0 ? clip.length : 0.0f;
  if (!clip.loop) return std::clamp(time, 0.0f, clip.length);
  const float wrapped = std::fmod(time, clip.length);
  return wrapped < 0 ? wrapped + clip.length : wrapped;
}

/// Linear between keys; with `held`, each key's value lasts until the next key.
Vector4 Sample(const std::vector<AnimationKey>& keys, float time, bool held = false) {
  if (keys.empty()) return Vector4(0);
  // Negated so that a NaN clock stops here instead of searching past the last key.
  if (!(time > keys.front().time)) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const AnimationKey& key) { return t < key.time; });
  auto before = after - 1;
  if (held) return before->value;
  const float span = after->time - before->time;
  const float t = span > 0 ? (time - before->time) / span : 1.0f;
  return glm::mix(before->value, after->value, t);
}

Vector4 AsVector(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
Quaternion AsQuaternion(Vector4 v) {
  return Quaternion(v.w, v.x, v.y, v.z);
}

/// Rotation keys are authored as Euler degrees; blend them as rotations.
Vector4 SampleRotation(const std::vector<AnimationKey>& keys, float time) {
  if (keys.empty()) return AsVector(Quaternion(1, 0, 0, 0));
  if (!(time > keys.front().time)) return AsVector(Euler(Vector3(keys.front().value)));
  if (time >= keys.back().time) return AsVector(Euler(Vector3(keys.back().value)));
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const AnimationKey& key) { return t < key.time; });
  auto before = after - 1;
  const float span = after->time - before->time;
  const float t = span > 0 ? (time - before->time) / span : 1.0f;
  return AsVector(Slerp(Euler(Vector3(before->value)), Euler(Vector3(after->value)), t));
}

Vector4 Current(const Transform& target, AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::Position:
      return Vector4(target.localPosition, 0);
    case AnimatedProperty::Rotation:
      return AsVector(target.localRotation);
    case AnimatedProperty::Scale:
      return Vector4(target.localScale, 0);
    case AnimatedProperty::Active:
      return Vector4(target.object().activeSelf() ? 1.0f : 0.0f, 0, 0, 0);
    case AnimatedProperty::Custom:
      break;
  }
  return Vector4(0);
}

void Apply(Transform& target, AnimatedProperty property, const AnimatedPropertyAccess* access,
           const Vector4& value) {
  switch (property) {
    case AnimatedProperty::Position:
      target.localPosition = Vector3(value);
      break;
    case AnimatedProperty::Rotation:
      target.localRotation = glm::normalize(AsQuaternion(value));
      break;
    case AnimatedProperty::Scale:
      target.localScale = Vector3(value);
      break;
    case AnimatedProperty::Active:
      if (target.object().activeSelf() != (value.x >= 0.5f)) {
        target.object().SetActive(value.x >= 0.5f);
      }
      break;
    case AnimatedProperty::Custom:
      if (access && access->set) access->set(target.object(), value);
      break;
  }
}

}  // namespace

void Animator::Pose() {
  const bool blending = IsInTransition();
  const float weight = blending ? std::min(transitionElapsed_ / transitionDuration_, 1.0f) : 0.0f;
  for (Binding& binding : bindings_) {
    Transform* target = binding.target.get();
    if (!target) {
      target = binding.path.empty() ? &transform() : transform().Find(binding.path);
      if (!target) {
        if (!binding.reportedMissing) {
          log::Error("animator of \"" + object().name + "\": no object at \"" + binding.path +
                     "\" to animate");
          binding.reportedMissing = true;
        }
        continue;
      }
      binding.target = Ref<Transform>(target);
      if (binding.property != AnimatedProperty::Custom) {
        binding.rest = Current(*target, binding.property);
      }
    }
    if (binding.property == AnimatedProperty::Custom && !binding.access) {
      if (Animation* animation = Animation::Of(scene())) {
        binding.access = animation->FindProperty(binding.customName);
        if (binding.access && binding.access->get)
          binding.rest = binding.access->get(target->object());
      }
    }
    auto valueIn = [&](const Playing& playing) -> std::optional<Vector4> {
      const AnimatorState& state = bound_->states[std::size_t(playing.state)];
      const int track = binding.trackOfState[std::size_t(playing.state)];
      if (track < 0) return binding.rest;
      const auto& keys = state.clip.tracks[std::size_t(track)].keys;
      const float time = ClipTime(state.clip, playing.time);
      if (binding.property == AnimatedProperty::Rotation) return SampleRotation(keys, time);
      return Sample(keys, time, binding.property == AnimatedProperty::Active);
    };
    std::optional<Vector4> value = valueIn(current_);
    if (blending) {
      std::optional<Vector4> next = valueIn(next_);
      if (!value || binding.property == AnimatedProperty::Active) {
        // Flags do not blend: the destination's value holds from the transition's start.
        value = next ? next : value;
      } else if (next) {
        value = binding.property == AnimatedProperty::Rotation
                    ? AsVector(Slerp(AsQuaternion(*value), AsQuaternion(*next), weight))
                    : glm::mix(*value, *next, weight);
      }
    }
    if (value) Apply(*target, binding.property, binding.access, *value);
  }
}

namespace {

/// How far the root has come by `time` seconds into the state, counting whole loops.
Vector4 Travelled(const AnimationClip& clip, float time) {
  if (clip.rootMotion.empty()) return Vector4(0);
  if (!clip.loop) return Sample(clip.rootMotion, std::clamp(time, 0.0f, clip.length));
  const float loops = std::floor(time / clip.length);
  const Vector4 perLoop = Sample(clip.rootMotion, clip.length) - Sample(clip.rootMotion, 0);
  return loops * perLoop + Sample(clip.rootMotion, time - loops * clip.length);
}

}  // namespace

RootMotion Animator::RootMotionBetween(const Playing& from, const Playing& to) const {
  if (from.state < 0 || from.state != to.state) return {};
  const AnimationClip& clip = bound_->states[std::size_t(from.state)].clip;
  const Vector4 delta = Travelled(clip, to.time) - Travelled(clip, from.time);
  return {transform().rotation() * Vector3(delta), AngleAxis(delta.w, kUp)};
}

}  // namespace rw
