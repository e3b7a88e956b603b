#pragma once

// Components the content tests build scenes from, and a registry holding them.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/schema.h"

namespace rw {

enum class Mood { kCalm, kAngry };
template <>
struct EnumTraits<Mood> {
  // Scene files spell the values this way, and the error for an unknown name lists them in this
  // order.
  static constexpr EnumName<Mood> kNames[] = {{"Calm", Mood::kCalm}, {"Angry", Mood::kAngry}};
};

namespace content_test {

/// An asset whose library knows only "beep" and "boom".
struct Sound {
  std::string name;
};

/// An asset that, like a clip synthesised on assignment, throws for a name it cannot make.
struct Recipe {
  std::string name;
};

}  // namespace content_test

template <>
struct AssetTraits<content_test::Recipe> {
  static constexpr std::string_view kKind = "recipe";
  static void Assign(Assets&, content_test::Recipe& value, std::string_view name) {
    // There is no Check in these traits, so a bad name shows up only as this exception, which the
    // loader has to turn into a content error.
    if (!name.empty() && name != "stew") {
      throw std::runtime_error("no recipe \"" + std::string(name) + "\"");
    }
    value.name = name;
  }
};

template <>
struct AssetTraits<content_test::Sound> {
  static constexpr std::string_view kKind = "sound";
  static void Assign(Assets&, content_test::Sound& value, std::string_view name) {
    // Accepts whatever name it is given; only Check turns down unknown sounds.
    value.name = name;
  }
  static std::string Check(Assets&, std::string_view name) {
    return name == "beep" || name == "boom" ? "" : "no sound named \"" + std::string(name) + "\"";
  }
};

namespace content_test {

/// Every callback, as "<object> create" / "<object> enable", in the order they ran.
inline std::vector<std::string>& Events() {
  // A static inside an inline function is one object for the whole program, so every file
  // including this header sees the same list.
  static std::vector<std::string> events;
  return events;
}

class Probe : public Component {
 public:
  void OnCreate() override { Events().push_back(object().name + " create"); }
  void OnEnable() override { Events().push_back(object().name + " enable"); }
  // The name is read during the callback, so the object must still be intact when OnRemove runs.
  void OnRemove() override { Events().push_back(object().name + " remove"); }
};

// A plain record, not a component. Its own Describe lets Kinds hold it both directly and in a
// list, where errors name a member by its path, as in gaits[1].ForwardSpeed.
struct Movement {
  float ForwardSpeed = 8;
  Mood mood = Mood::kCalm;
  std::vector<Vector3> waypoints;
  static void Describe(Schema<Movement>& s) {
    s.Field("ForwardSpeed", &Movement::ForwardSpeed);
    s.Field("mood", &Movement::mood);
    s.Field("waypoints", &Movement::waypoints);
  }
};

/// One field of every kind.
class Kinds : public Component {
 public:
  bool flag = false;
  // Starting values such as -1 and "unset" let a test tell a field that was never written from one
  // that was set to 0.
  int count = -1;
  float weight = -1;
  std::string label = "unset";
  Vector2 size{0, 0};
  Vector3 offset{0, 0, 0};
  Color tint{1, 1, 1, 1};
  Vector4 plane{0, 0, 0, 0};
  Quaternion turn{1, 0, 0, 0};
  Curve falloff;
  LayerMask hits;
  Mood mood = Mood::kCalm;
  Movement movement;
  std::vector<Movement> gaits;
  std::vector<std::string> names;
  std::vector<float> weights;
  Ref<SceneObject> target;
  Ref<Transform> anchor;
  Ref<Probe> probe;
  std::vector<Ref<SceneObject>> targets;
  TemplateRef spawn;
  std::vector<TemplateRef> spawns;
  AssetName sound;
  // The two assets fail differently: a bad clip name is found by Check, a bad recipe name only
  // when Assign throws.
  Sound clip;
  Recipe recipe;
  UiEvent onClick;

  static void Describe(Schema<Kinds>& s) {
    s.Field("flag", &Kinds::flag);
    s.Field("count", &Kinds::count);
    s.Field("weight", &Kinds::weight);
    s.Field("label", &Kinds::label);
    s.Field("size", &Kinds::size);
    s.Field("offset", &Kinds::offset);
    s.Field("tint", &Kinds::tint);
    s.Field("plane", &Kinds::plane);
    s.Field("turn", &Kinds::turn);
    s.Field("falloff", &Kinds::falloff);
    s.Field("hits", &Kinds::hits);
    s.Field("mood", &Kinds::mood);
    s.Field("movement", &Kinds::movement);
    s.Field("gaits", &Kinds::gaits);
    s.Field("names", &Kinds::names);
    s.Field("weights", &Kinds::weights);
    s.Field("target", &Kinds::target);
    s.Field("anchor", &Kinds::anchor);
    s.Field("probe", &Kinds::probe);
    s.Field("targets", &Kinds::targets);
    s.Field("spawn", &Kinds::spawn);
    s.Field("spawns", &Kinds::spawns);
    s.Field("sound", &Kinds::sound);
    s.Field("clip", &Kinds::clip);
    s.Field("recipe", &Kinds::recipe);
    s.Field("onClick", &Kinds::onClick);
  }
};

// The methods just record their calls, so a test can see whether an event ran and with which
// argument. Between them they take a string, nothing and a float.
class Menu : public Component {
 public:
  std::vector<std::string> played;
  int quits = 0;
  float volume = 0;
  void PlayGame(const std::string& scene) { played.push_back(scene); }
  void Quit() { ++quits; }
  void SetVolume(float value) { volume = value; }
  static void Describe(Schema<Menu>& s) {
    s.Method("PlayGame", &Menu::PlayGame);
    s.Method("Quit", &Menu::Quit);
    s.Method("SetVolume", &Menu::SetVolume);
  }
};

class Button : public Component {
 public:
  std::vector<UiEvent> onClick;
  void Click() {
    // Events run in list order, which is also the order their scenes appear in Menu::played.
    for (const UiEvent& event : onClick) event.Invoke();
  }
  static void Describe(Schema<Button>& s) { s.Field("onClick", &Button::onClick); }
};

// Separate from TestRegistry so that a test can add these types to a registry of its own.
inline void RegisterTestComponents(ComponentRegistry& registry) {
  registry.Add<Probe>("Probe");
  registry.Add<Kinds>("Kinds");
  registry.Add<Menu>("Menu");
  registry.Add<Button>("Button");
}

inline const ComponentRegistry& TestRegistry() {
  // The lambda fills a local registry, which lets the shared one be const from the start; it is
  // built on first use and only once.
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    RegisterTestComponents(r);
    return r;
  }();
  return registry;
}

inline std::filesystem::path FixtureContent() {
  // ROTWALKER_FIXTURES_DIR is a macro that has to be defined as a string when the tests are
  // compiled.
  return std::filesystem::path(ROTWALKER_FIXTURES_DIR) / "content";
}

}  // namespace content_test
}  // namespace rw
