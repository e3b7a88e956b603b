/*
 * Looks up states and parameters by name, and checks a whole controller before an animator runs
 * it. ValidateAnimatorController walks the parameters, states, clips and transitions, and the
 * Checker throws at the first problem with a path to the field. The animator depends on this
 * check: it indexes parameters, follows destinations and divides by clip lengths without testing
 * them again.
 */
#include <cmath>
#include <set>

#include "platform/animation.h"

namespace rw {

// Returns a pointer into `states`, from which the animator works out an index, so it holds only
// while that vector is unchanged.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const AnimatorState& state : states) {
    if (state.name == name) return &state;
  }
  return nullptr;
}

// The animator uses this index for its own value list as well, which has the same order.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Clocks, cross-fades and key lookups divide by these; past them a float clock would
// overflow or lose whole frames.
constexpr float kLongestClip = 3600;  // seconds
constexpr float kFastestState = 100;  // times the clip's own rate

// A single infinite or NaN component is enough to reject the value.
bool Finite(const Vector4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// Carries the controller and source name through the checks. It holds both without copying, so
// they must outlive it.
class Checker {
 public:
  Checker(const AnimatorController& controller, std::string_view source)
      : controller_(controller), source_(source) {}

  // Never returns, so code after a failed test can take the tested rule as met. A message reads
  // like "source: states[0].clip.length: must be > 0 and at most 3600 (seconds)".
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw AnimationContentError(std::string(source_) + ": " + where + ": " + what);
  }

  void Transition(const AnimatorTransition& transition, const std::string& where) const {
    if (!controller_.FindState(transition.destination)) {
      Fail(where + ".to", "no state named \"" + transition.destination + "\"");
    }
    if (transition.conditions.empty() && !transition.exitTime) {
      Fail(where, "needs conditions or an exit time, or it would be taken on every update");
    }
    // Range tests are written as a negated "in range" because NaN fails every comparison; testing
    // for "below 0 or above the limit" would let it through.
    if (!(transition.duration >= 0 && transition.duration <= kLongestClip)) {
      Fail(where + ".duration", "must be from 0 to 3600 (seconds)");
    }
    // There is no upper limit of 1, as normalized time counts loops: 2.5 waits until halfway
    // through the third play.
    if (transition.exitTime &&
        !(*transition.exitTime >= 0 && std::isfinite(*transition.exitTime))) {
      Fail(where + ".exitTime", "must be >= 0");
    }
    if (!(transition.offset >= 0 && transition.offset <= 1)) {
      Fail(where + ".offset", "must be in [0, 1]");
    }
    for (std::size_t c = 0; c < transition.conditions.size(); ++c) {
      Condition(transition.conditions[c], where + ".conditions[" + std::to_string(c) + "]");
    }
  }

  void Condition(const AnimatorCondition& condition, const std::string& where) const {
    const int index = controller_.FindParameter(condition.parameter);
    if (index < 0) Fail(where + ".parameter", "no parameter named \"" + condition.parameter + "\"");
    const AnimatorParameterType type = controller_.parameters[std::size_t(index)].type;
    const ConditionMode mode = condition.mode;
    // Picks the allowed modes by parameter type. Triggers have no IfNot, and floats have no
    // equality tests, while ints accept all four comparisons.
    const bool fits = [&] {
      switch (type) {
        case AnimatorParameterType::Bool:
          return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        case AnimatorParameterType::Trigger:
          return mode == ConditionMode::If;
        case AnimatorParameterType::Int:
          return mode != ConditionMode::If && mode != ConditionMode::IfNot;
        case AnimatorParameterType::Float:
          return mode == ConditionMode::Greater || mode == ConditionMode::Less;
      }
      return false;
    }();
    if (!std::isfinite(condition.threshold)) Fail(where + ".threshold", "must be a finite number");
    if (!fits) {
      Fail(where + ".mode", "does not suit parameter \"" + condition.parameter +
                                "\" (bools take if/ifNot, triggers if, ints comparisons, "
                                "floats greater/less)");
    }
  }

  void Clip(const AnimationClip& clip, const std::string& where) const {
    // Zero must be refused because normalized time divides by the length.
    if (!(clip.length > 0 && clip.length <= kLongestClip)) {
      Fail(where + ".length", "must be > 0 and at most 3600 (seconds)");
    }
    for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
      const AnimationTrack& track = clip.tracks[t];
      const std::string at = where + ".tracks[" + std::to_string(t) + "]";
      if (track.property == AnimatedProperty::Custom && track.customName.empty()) {
        Fail(at + ".property", "a custom property needs its name");
      }
      // A track needs a value to hold before its first key and after its last, so one key is the
      // minimum.
      if (track.keys.empty()) Fail(at + ".keys", "must hold at least one key");
      Keys(track.keys, at + ".keys");
    }
    // Root motion may be empty, unlike a track's keys; the loop then has nothing to check.
    Keys(clip.rootMotion, where + ".rootMotion");
  }

  void Keys(const std::vector<AnimationKey>& keys, const std::string& where) const {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      // Equal neighbouring times pass, so 0, 0.5, 0.5, 1 is accepted, while 0.5 followed by 0.4 is
      // refused. The first key need not be at 0.
      if (!(keys[k].time >= 0 && std::isfinite(keys[k].time)) ||
          (k > 0 && keys[k].time < keys[k - 1].time)) {
        Fail(where + "[" + std::to_string(k) + "]", "key times must be finite, >= 0 and in order");
      }
      if (!Finite(keys[k].value)) {
        Fail(where + "[" + std::to_string(k) + "]", "key values must be finite numbers");
      }
    }
  }

 private:
  const AnimatorController& controller_;
  std::string_view source_;
};

}  // namespace

void ValidateAnimatorController(const AnimatorController& controller, std::string_view source) {
  Checker check(controller, source);
  std::set<std::string, std::less<>> names;
  for (std::size_t p = 0; p < controller.parameters.size(); ++p) {
    const std::string& name = controller.parameters[p].name;
    const std::string where = "parameters[" + std::to_string(p) + "].name";
    if (name.empty()) check.Fail(where, "must not be empty");
    // Lookups return the first match, so a second parameter of the same name could never be
    // reached.
    if (!names.insert(name).second) check.Fail(where, "\"" + name + "\" is named twice");
  }
  // With no default state named, the animator starts in the first one, so there must be one.
  if (controller.states.empty()) check.Fail("states", "must list at least one state");
  // Parameters and states are separate sets of names, so a state may be called the same as a
  // parameter.
  names.clear();
  for (std::size_t s = 0; s < controller.states.size(); ++s) {
    const AnimatorState& state = controller.states[s];
    const std::string where = "states[" + std::to_string(s) + "]";
    if (state.name.empty()) check.Fail(where + ".name", "must not be empty");
    if (!names.insert(state.name).second) {
      check.Fail(where + ".name", "\"" + state.name + "\" is named twice");
    }
    // A speed of 0 is allowed and holds the state's clock still.
    if (!(state.speed >= 0 && state.speed <= kFastestState)) {
      check.Fail(where + ".speed", "must be from 0 to 100");
    }
    check.Clip(state.clip, where + ".clip");
    for (std::size_t t = 0; t < state.transitions.size(); ++t) {
      // Destinations are looked up in the complete state list, so a transition may name a state
      // that comes later.
      check.Transition(state.transitions[t], where + ".transitions[" + std::to_string(t) + "]");
    }
  }
  // An empty name passes, as it stands for the first state.
  if (!controller.defaultState.empty() && !controller.FindState(controller.defaultState)) {
    check.Fail("defaultState", "no state named \"" + controller.defaultState + "\"");
  }
  for (std::size_t t = 0; t < controller.anyStateTransitions.size(); ++t) {
    check.Transition(controller.anyStateTransitions[t], "anyState[" + std::to_string(t) + "]");
  }
}

}  // namespace rw
