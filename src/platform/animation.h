#pragma once

// Key-framed animation driven by a small state machine. An `AnimatorController` (authored
// in a template) lists parameters, states with their clips, and transitions on parameter
// conditions; an `Animator` component runs one on its object, posing child transforms,
// active flags and UI values, and reporting root motion to its object's components.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/schema.h"

namespace rw {

/// The movement an animation update gives the animated object's root.
struct RootMotion {
  /// World metres moved in this update.
  Vector3 deltaPosition{0, 0, 0};
  /// World rotation turned in this update.
  Quaternion deltaRotation{1, 0, 0, 0};
};

/// Bones of a humanoid body. A body's bone is the descendant named by the animator's
/// bone map, or else the descendant whose name is the bone's name ("Chest").
enum class HumanBone {
  Hips,
  Spine,
  Chest,
  UpperChest,
  Neck,
  Head,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
};

template <>
struct EnumTraits<HumanBone> {
  static constexpr EnumName<HumanBone> kNames[] = {
      {"Hips", HumanBone::Hips},
      {"Spine", HumanBone::Spine},
      {"Chest", HumanBone::Chest},
      {"UpperChest", HumanBone::UpperChest},
      {"Neck", HumanBone::Neck},
      {"Head", HumanBone::Head},
      {"LeftShoulder", HumanBone::LeftShoulder},
      {"LeftUpperArm", HumanBone::LeftUpperArm},
      {"LeftLowerArm", HumanBone::LeftLowerArm},
      {"LeftHand", HumanBone::LeftHand},
      {"RightShoulder", HumanBone::RightShoulder},
      {"RightUpperArm", HumanBone::RightUpperArm},
      {"RightLowerArm", HumanBone::RightLowerArm},
      {"RightHand", HumanBone::RightHand},
      {"LeftUpperLeg", HumanBone::LeftUpperLeg},
      {"LeftLowerLeg", HumanBone::LeftLowerLeg},
      {"LeftFoot", HumanBone::LeftFoot},
      {"RightUpperLeg", HumanBone::RightUpperLeg},
      {"RightLowerLeg", HumanBone::RightLowerLeg},
      {"RightFoot", HumanBone::RightFoot},
  };
};

std::string_view HumanBoneName(HumanBone bone);
/// The bone with this name, if there is one.
std::optional<HumanBone> HumanBoneNamed(std::string_view name);

// ---- controller data ----

enum class AnimatedProperty {
  Position,  ///< local position, metres (x, y, z)
  Rotation,  ///< local rotation, Euler degrees (x, y, z), blended as rotations
  Scale,     ///< local scale (x, y, z)
  Active,    ///< object active flag: x >= 0.5 is active; held from key to key, never blended
  Custom,    ///< a value another module sets through a registered setter (`customName`)
};

struct AnimationKey {
  /// Seconds from the clip's start.
  float time = 0;
  /// Components by property: x, y, z for vectors and angles; x for flags and single
  /// values; up to four for custom values (colours as r, g, b, a).
  Vector4 value{0, 0, 0, 0};
};

/// Values of one property of one object over the clip: linear between keys (flags step),
/// held beyond the first and last.
struct AnimationTrack {
  /// Slash-separated names from the animator's object down; empty for the object itself.
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  /// For Custom: the registered property name, such as "Image.color".
  std::string customName;
  /// In time order.
  std::vector<AnimationKey> keys;
};

struct AnimationClip {
  /// Seconds, > 0 and at most an hour.
  float length = 1.0f;
  bool loop = true;
  std::vector<AnimationTrack> tracks;
  /// Where the root has got to by each key's time: x, y, z metres in the object's own
  /// frame, w degrees turned about its up axis. Reported as root motion, never posed.
  std::vector<AnimationKey> rootMotion;
};

enum class AnimatorParameterType { Bool, Trigger, Int, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  /// The starting value: 0 / 1 for bools and triggers.
  float defaultValue = 0;
};

enum class ConditionMode {
  If,        ///< bool is true, or trigger is set (and is consumed by the transition)
  IfNot,     ///< bool is false
  Greater,   ///< int or float > threshold
  Less,      ///< int or float < threshold
  Equals,    ///< int == threshold
  NotEqual,  ///< int != threshold
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string destination;
  /// All must hold.
  std::vector<AnimatorCondition> conditions;
  /// Seconds of cross-fade; 0 switches at once.
  float duration = 0.1f;
  /// When set, the transition waits until the source state's normalized time reaches it
  /// (1 = the end of the first play of its clip).
  std::optional<float> exitTime;
  /// Normalized time at which the destination starts.
  float offset = 0;
  /// Any-state transitions only: may restart the state that is already playing.
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  /// Multiplies the clip's playback rate, 0 to 100.
  float speed = 1.0f;
  /// Checked in order; the first that holds is taken.
  std::vector<AnimatorTransition> transitions;
};

/// The state machine. Each update advances the playing states, then, unless a cross-fade
/// is still running, takes the first transition that holds: any-state transitions first,
/// then the current state's own.
struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  /// Empty: the first state.
  std::string defaultState;
  /// Checked before the current state's own transitions.
  std::vector<AnimatorTransition> anyStateTransitions;

  const AnimatorState* FindState(std::string_view name) const;
  /// Index into `parameters`, or -1.
  int FindParameter(std::string_view name) const;

  /// Set once an animator found the controller sound, so the next ones skip the check:
  /// zombies take up their controller at every spawn.
  mutable bool passedCheck = false;
};

/// A controller that cannot run; the message names the source and the field.
class AnimationContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Checks names, references, key order and condition kinds. Throws AnimationContentError.
void ValidateAnimatorController(const AnimatorController& controller, std::string_view source);
/// Reads a controller from its JSON text and validates it. `source` names it in errors.
/// A controller may name a `base` instead of parameters and any-state transitions: it is
/// the base with the clips (and speeds) of the states it lists by name replaced, so kinds
/// that only move differently share one state machine. `readBase` reads the base by name;
/// a base may not have a base of its own.
using BaseControllerReader = std::function<AnimatorController(std::string_view name)>;
AnimatorController ParseAnimatorController(std::string_view json, std::string_view source,
                                           const BaseControllerReader& readBase = {});

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

/// Templates name their animator's controller ("zombie" for content/animators/zombie.json);
/// "" means none. Each controller is read once and shared by every animator that runs it;
/// a name that is not plain, a missing file or a broken controller throws
/// AnimationContentError.
template <>
struct AssetTraits<AnimatorControllerPtr> : LibraryAsset<AnimatorControllerPtr> {
  static constexpr std::string_view kKind = "animator controller";
  static constexpr std::string_view kFolder = "animators";
  static AnimatorControllerPtr Read(const std::filesystem::path& folder, std::string_view name);
};
using AnimatorControllerLibrary = AssetLibrary<AnimatorControllerPtr>;

/// Where a body keeps a bone that is not named after it.
struct BonePath {
  HumanBone bone = HumanBone::Hips;
  /// Slash-separated names from the animator's object.
  std::string path;
  static void Describe(Schema<BonePath>& s);
};

// ---- the component ----

/// A value of another module's component that clips can drive: a colour, a fill amount.
struct AnimatedPropertyAccess {
  /// Sets the value on the component of `target`; does nothing when it has none.
  std::function<void(SceneObject& target, const Vector4& value)> set;
  /// The value now, or nothing when `target` has no such component. May be left empty:
  /// the value then stays where the last clip that drove it left it.
  std::function<std::optional<Vector4>(const SceneObject& target)> get;
};

/// Runs a controller on its object. Parameters are addressed by name; using a name the
/// controller does not have, or with another type, does nothing.
class Animator : public Component {
 public:
  AnimatorControllerPtr controller;
  /// Playback rate of the whole state machine, >= 0; rates past 100 play at 100.
  float speed = 1.0f;
  /// Report root motion to the object's components (OnRootMotion) after each update.
  bool applyRootMotion = false;
  /// Bones not named after themselves.
  std::vector<BonePath> boneMap;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// Stays set until a transition that tests it is taken, or until reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  /// The trigger is set and no transition has taken it yet.
  bool IsTriggerSet(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  /// Moves the float toward `value`, closing all but e^(-deltaTime / dampTime) of the gap,
  /// so it follows the same path at any frame rate. Seconds; dampTime <= 0 sets it at once.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  /// Jumps to a state, without a transition; an unknown name does nothing.
  void Play(std::string_view state, float normalizedTime = 0);
  /// Advances the state machine by `deltaTime` seconds of game time (times `speed`),
  /// poses the object and reports root motion. The Animation system calls it each frame.
  void Advance(float deltaTime);

  bool IsInTransition() const;
  /// Empty before the controller has run.
  std::string_view currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  /// The destination while in transition, else empty.
  std::string_view nextStateName() const;
  /// Seconds into the current state over its clip length, counting loops (1.5 = halfway
  /// through the second play).
  float normalizedTime() const;

  /// The body's bone, or null when the body has none.
  Transform* GetBoneTransform(HumanBone bone) const;

  void OnEnable() override;

  static void Describe(Schema<Animator>& s);

  /// Hands `from`'s bindings to `to`: a pooled copy rebuilt as new takes up the same
  /// controller again without laying them out anew. They keep only what the controller
  /// decides (paths, properties, tracks); what they found in the tree is found again.
  static void KeepStorage(Animator& to, Animator& from) {
    to.bindings_.swap(from.bindings_);
    to.laidOut_.swap(from.laidOut_);
    to.parameters_.swap(from.parameters_);
    to.parameters_.clear();
  }

 private:
  struct Parameter {
    float value = 0;  // bools and triggers as 0 / 1, ints exactly
  };
  struct Playing {
    int state = -1;
    float time = 0;  // seconds into the state
  };
  /// One animated property of one object, shared by every state that animates it.
  struct Binding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    std::string customName;
    /// Per state: the index of its track for this property, or -1.
    std::vector<int> trackOfState;
    Ref<Transform> target;
    bool reportedMissing = false;
    /// The value before animation took over (rotations as quaternion x, y, z, w); states
    /// without a track for the property return it there.
    std::optional<Vector4> rest;
    const AnimatedPropertyAccess* access = nullptr;
  };

  /// Takes up the controller if it changed: parameters to their defaults, default state.
  void Bind();
  /// One binding per animated property of the bound controller, each knowing its track
  /// in every state.
  void LayOutBindings();
  Parameter* Find(std::string_view name, AnimatorParameterType type);
  const Parameter* Find(std::string_view name, AnimatorParameterType type) const;
  bool Holds(const AnimatorTransition& transition) const;
  void Take(const AnimatorTransition& transition);
  void CheckTransitions();
  void Pose();
  RootMotion RootMotionBetween(const Playing& from, const Playing& to) const;

  std::shared_ptr<const AnimatorController> bound_;
  bool broken_ = false;  // the controller failed validation; reported once
  std::vector<Parameter> parameters_;
  Playing current_;
  Playing next_;
  float transitionElapsed_ = 0;
  float transitionDuration_ = 0;
  std::vector<Binding> bindings_;
  /// The controller `bindings_` were laid out for.
  std::shared_ptr<const AnimatorController> laidOut_;
  bool registered_ = false;
};

/// Updates every enabled animator once per frame, after the frame's routines. Add it before
/// creating objects: animators join it when they are enabled.
class Animation : public SceneSystem {
 public:
  /// Knows the UI toolkit's properties: "Graphic.color" (also as "Image.color" and
  /// "Text.color", [r, g, b, a]), "Image.fillAmount", "RectTransform.anchoredPosition" and
  /// "RectTransform.sizeDelta" ([x, y]).
  Animation();

  /// The scene's animation system, or null: animators in a scene without one stand still.
  static Animation* Of(const Scene& scene);
  /// Lets clips drive `name` ("Image.color"); replaces an earlier registration.
  void RegisterProperty(std::string name, AnimatedPropertyAccess access);
  const AnimatedPropertyAccess* FindProperty(std::string_view name) const;

  void Animate() override;

 private:
  friend class Animator;
  std::map<std::string, AnimatedPropertyAccess, std::less<>> properties_;
  std::vector<Ref<Animator>> animators_;
};

/// Adds Animator to the content registry.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace rw
