/*
 * Runs a controller on one object. Bind takes up the controller whenever the pointer has changed,
 * resetting parameters, clocks and bindings, so entry points that change state call it first.
 * Advance then moves the clocks, blends root motion over a cross-fade, checks transitions, poses
 * the object and reports the motion to its components, in that order. `current_` is the playing
 * state and `next_` the cross-fade's destination, with state -1 meaning there is none.
 */
#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/log.h"

namespace rw {

void Animator::OnEnable() {
  Bind();
  // Joins the system's list once, however often the animator is enabled; without a system it tries
  // again on the next enable.
  if (registered_) return;
  if (Animation* animation = Animation::Of(scene())) {
    animation->animators_.push_back(Ref<Animator>(this));
    registered_ = true;
  }
}

void Animator::Bind() {
  // Compares pointers, so the same controller costs nothing here and keeps its running state.
  if (bound_ == controller) return;
  bound_ = controller;
  broken_ = false;
  parameters_.clear();
  current_ = next_ = Playing{};
  transitionElapsed_ = transitionDuration_ = 0;
  if (!bound_) {
    bindings_.clear();
    laidOut_.reset();
    return;
  }
  // The flag sits on the shared controller, so one successful check serves each animator that runs
  // it.
  if (!bound_->passedCheck) {
    try {
      ValidateAnimatorController(*bound_, "animator controller of \"" + object().name + "\"");
    } catch (const AnimationContentError& error) {
      log::Error(error.what());
      // `bound_` stays set, so the comparison at the top returns early and the error is logged
      // once until another controller is assigned. The state index remains -1, and callers test
      // `broken_` before indexing with it.
      broken_ = true;
      bindings_.clear();
      laidOut_.reset();
      return;
    }
    bound_->passedCheck = true;
  }
  for (const AnimatorParameter& parameter : bound_->parameters) {
    parameters_.push_back({parameter.defaultValue});
  }
  // Happens when KeepStorage handed over bindings laid out for this same controller. The layout
  // still fits, but targets, rest values and accessors belonged to the earlier object and must be
  // found again.
  if (laidOut_ == bound_) {
    for (Binding& binding : bindings_) {
      binding.target = {};
      binding.reportedMissing = false;
      binding.rest.reset();
      binding.access = nullptr;
    }
  } else {
    LayOutBindings();
  }
  const AnimatorState* start = bound_->defaultState.empty()
                                   ? &bound_->states.front()
                                   : bound_->FindState(bound_->defaultState);
  // FindState returns a pointer into `states`, so subtracting the start of the array gives the
  // index. Validation has made sure that the state exists.
  current_.state = static_cast<int>(start - bound_->states.data());
}

void Animator::LayOutBindings() {
  bindings_.clear();
  laidOut_ = bound_;
  const std::size_t stateCount = bound_->states.size();
  for (std::size_t s = 0; s < stateCount; ++s) {
    const auto& tracks = bound_->states[s].clip.tracks;
    for (std::size_t k = 0; k < tracks.size(); ++k) {
      const AnimationTrack& track = tracks[k];
      // Path, property and custom name together identify a binding. If two states both move "Arm",
      // they share one binding with a track index for each state.
      auto same = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
        return b.path == track.path && b.property == track.property &&
               b.customName == track.customName;
      });
      if (same == bindings_.end()) {
        Binding binding;
        binding.path = track.path;
        binding.property = track.property;
        binding.customName = track.customName;
        // Begins at -1 for each state, so a state that never animates this property is marked as
        // having no track.
        binding.trackOfState.assign(stateCount, -1);
        bindings_.push_back(std::move(binding));
        same = bindings_.end() - 1;
      }
      same->trackOfState[s] = static_cast<int>(k);
    }
  }
}

void Animator::Play(std::string_view state, float normalizedTime) {
  Bind();
  if (!bound_ || broken_) return;
  const AnimatorState* found = bound_->FindState(state);
  if (!found) return;
  // Turns normalized time into seconds: 1.5 on a 2-second clip starts at 3 seconds, halfway
  // through the second play. Negative times start at 0.
  current_ = {static_cast<int>(found - bound_->states.data()),
              std::max(normalizedTime, 0.0f) * found->clip.length};
  // Drops a cross-fade in progress, which would otherwise replace the new state when it finished.
  next_ = Playing{};
  transitionElapsed_ = transitionDuration_ = 0;
}

bool Animator::IsInTransition() const {
  return next_.state >= 0;
}

std::string_view Animator::currentStateName() const {
  if (!bound_ || current_.state < 0) return {};
  return bound_->states[std::size_t(current_.state)].name;
}

std::string_view Animator::nextStateName() const {
  if (!bound_ || next_.state < 0) return {};
  return bound_->states[std::size_t(next_.state)].name;
}

float Animator::normalizedTime() const {
  if (!bound_ || current_.state < 0) return 0;
  // Validation requires a length above 0, so this cannot divide by zero.
  return current_.time / bound_->states[std::size_t(current_.state)].clip.length;
}

bool Animator::Holds(const AnimatorTransition& transition) const {
  if (transition.exitTime && normalizedTime() < *transition.exitTime) return false;
  for (const AnimatorCondition& condition : transition.conditions) {
    // The index is used unchecked because validation has matched each condition to an existing
    // parameter.
    const float value = parameters_[std::size_t(bound_->FindParameter(condition.parameter))].value;
    bool holds = false;
    switch (condition.mode) {
      case ConditionMode::If:
        holds = value != 0;
        break;
      case ConditionMode::IfNot:
        holds = value == 0;
        break;
      case ConditionMode::Greater:
        holds = value > condition.threshold;
        break;
      case ConditionMode::Less:
        holds = value < condition.threshold;
        break;
      case ConditionMode::Equals:
        holds = value == condition.threshold;
        break;
      case ConditionMode::NotEqual:
        holds = value != condition.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::Take(const AnimatorTransition& transition) {
  // Clears just the triggers this transition tests; other set triggers wait for a transition of
  // their own.
  for (const AnimatorCondition& condition : transition.conditions) {
    const int index = bound_->FindParameter(condition.parameter);
    if (bound_->parameters[std::size_t(index)].type == AnimatorParameterType::Trigger) {
      parameters_[std::size_t(index)].value = 0;
    }
  }
  const AnimatorState* destination = bound_->FindState(transition.destination);
  // The offset is a fraction of the destination clip: 0.25 on a 2-second clip starts at 0.5
  // seconds.
  const Playing start{static_cast<int>(destination - bound_->states.data()),
                      transition.offset * destination->clip.length};
  if (transition.duration <= 0) {
    current_ = start;
    next_ = Playing{};
    return;
  }
  next_ = start;
  transitionElapsed_ = 0;
  transitionDuration_ = transition.duration;
}

void Animator::CheckTransitions() {
  for (const AnimatorTransition& transition : bound_->anyStateTransitions) {
    // Without this, an any-state transition whose conditions stay true would restart its own
    // destination again and again.
    if (!transition.canTransitionToSelf && transition.destination == currentStateName()) continue;
    if (Holds(transition)) return Take(transition);
  }
  for (const AnimatorTransition& transition :
       bound_->states[std::size_t(current_.state)].transitions) {
    if (Holds(transition)) return Take(transition);
  }
}

namespace {

RootMotion Blend(const RootMotion& a, const RootMotion& b, float weight) {
  return {Lerp(a.deltaPosition, b.deltaPosition, weight),
          Slerp(a.deltaRotation, b.deltaRotation, weight)};
}

}  // namespace

void Animator::Advance(float deltaTime) {
  Bind();
  if (!bound_ || broken_) return;
  // Faster than this, a state's clock would run out of the float range within frames.
  constexpr float kFastest = 100;
  // A zero, negative or NaN speed fails the comparison and stops the clocks.
  const float rate = speed > 0 ? std::min(speed, kFastest) : 0.0f;
  const float step = std::max(deltaTime, 0.0f) * rate;
  // Copies from before the step, since root motion is the difference between the old and new clock
  // positions.
  const Playing currentBefore = current_;
  const Playing nextBefore = next_;
  current_.time += step * bound_->states[std::size_t(current_.state)].speed;
  RootMotion motion;
  if (IsInTransition()) {
    next_.time += step * bound_->states[std::size_t(next_.state)].speed;
    transitionElapsed_ += step;
    // The fade runs on the scaled step: 0.05 of 0.1 seconds gives a weight of 0.5. The cap keeps a
    // long frame from blending past the destination.
    const float weight = std::min(transitionElapsed_ / transitionDuration_, 1.0f);
    motion = Blend(RootMotionBetween(currentBefore, current_), RootMotionBetween(nextBefore, next_),
                   weight);
    if (transitionElapsed_ >= transitionDuration_) {
      // The destination keeps the time it gathered during the fade, so it goes on without a jump.
      current_ = next_;
      next_ = Playing{};
    }
  } else {
    motion = RootMotionBetween(currentBefore, current_);
  }
  // Also runs on the update that ends a fade, so a new transition can start at once. At most one
  // is taken per update.
  if (!IsInTransition()) CheckTransitions();
  // Comes after the check so that an instant switch shows in this same frame.
  Pose();
  // A paused frame moved nothing; reporting it would only invite a division by zero.
  if (!applyRootMotion || deltaTime <= 0) return;
  // By index: a callback may add a component, which then hears this update too.
  const auto& components = object().components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (components[i]->isActiveAndEnabled()) components[i]->OnRootMotion(motion);
  }
}

}  // namespace rw
