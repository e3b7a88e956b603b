/*
 * Loads scene JSON and templates through a ContentLibrary and checks the objects that result:
 * field values, references, event bindings, overrides and callbacks. Most tests hand text to Load,
 * then look objects up by path in the world's scene and compare what their components hold. The
 * template tests call LoadTemplate and then Instantiate, which builds a copy with references of
 * its own. Probe components write their callbacks to the shared Events list, so the order of
 * creation can be compared as a list of strings.
 */
#include "platform/content.h"

#include <gtest/gtest.h>

#include "content_components.h"
#include "platform/log.h"
#include "support/world.h"

namespace rw {
namespace {

using content_test::Events;
using content_test::FixtureContent;
using content_test::Kinds;
using content_test::Menu;
using content_test::Probe;
using content_test::TestRegistry;
using testing::World;

class ContentTest : public ::testing::Test {
 protected:
  // The event list is shared by the tests rather than owned by the fixture. Without this, entries
  // from an earlier test would break those that compare the whole list.
  void SetUp() override { Events().clear(); }

  /// Loads scene JSON; fails the test with the loader's message on error, or when
  /// building what was checked logged any trouble.
  void Load(const std::string& text) {
    // The capture has to exist before the load starts, because it holds only what is logged during
    // its lifetime.
    log::LogCapture capture;
    // An empty result means success. FAIL returns from this helper alone, so the calling test
    // carries on with whatever the scene holds.
    if (auto error = content.LoadSceneText(world.scene(), text, "scenes/Test.json")) {
      FAIL() << error->message;
    }
    // ADD_FAILURE doesn't return, so each captured line is reported, whatever its level.
    for (const log::Line& line : capture.lines()) ADD_FAILURE() << line.text;
  }
  Kinds& KindsOn(std::string_view path) {
    SceneObject* object = world.scene().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<Kinds>();
  }

  World world;
  // gtest builds a new fixture for each test, so neither scene objects nor loaded templates carry
  // over. Members are destroyed in reverse order, which means the library goes before the world.
  ContentLibrary content{TestRegistry(), FixtureContent()};
};

TEST_F(ContentTest, EveryFieldKindReadsFromJson) {
  Load(R"({"objects": [
    {"name": "Other", "components": [{"type": "Probe"}, {"type": "Probe"}, {"type": "Menu"}]},
    {"name": "Thing", "components": [{"type": "Kinds", "fields": {
      "flag": true, "count": -12, "weight": 2.5, "label": "hello",
      "size": [1, 2], "offset": [1, 2, 3], "tint": "#ff800080", "plane": [0, 1, 0, -2],
      "turn": [0, 90, 0], "falloff": [[0, 1], [2, 0, -0.5, 0]], "hits": [0, 8, 31],
      "mood": "Angry",
      "movement": {"ForwardSpeed": 4, "mood": "Angry", "waypoints": [[1, 0, 0], [2, 0, 0]]},
      "gaits": [{"ForwardSpeed": 1}, {}], "names": ["a", "b"], "weights": [1, 0.5],
      "target": "@Other", "anchor": "@Other", "probe": {"ref": "@Other", "index": 1},
      "targets": ["@Other", null, "@Thing"],
      "spawn": "props/crate", "spawns": ["props/crate", null],
      "sound": "sounds/shot", "clip": "boom", "recipe": "stew",
      "onClick": {"target": "@Other", "component": "Menu", "method": "PlayGame", "args": ["Yard"]}
    }}]}
  ]})");
  Kinds& k = KindsOn("Thing");
  SceneObject& other = *world.scene().Find("Other");
  EXPECT_TRUE(k.flag);
  EXPECT_EQ(k.count, -12);
  EXPECT_FLOAT_EQ(k.weight, 2.5f);
  EXPECT_EQ(k.label, "hello");
  EXPECT_EQ(k.size, Vector2(1, 2));
  EXPECT_EQ(k.offset, Vector3(1, 2, 3));
  // The colour text holds two hex digits each for red, green, blue and alpha: ff is 255/255 = 1,
  // 80 is 128/255, about 0.502, and 00 is 0.
  EXPECT_NEAR(k.tint.r, 1, 1e-6);
  EXPECT_NEAR(k.tint.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(k.tint.b, 0, 1e-6);
  EXPECT_NEAR(k.tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(k.plane, Vector4(0, 1, 0, -2));
  // Rotations are compared by the angle between them, in degrees, since rounding makes the
  // components differ slightly and a negated quaternion is still the same rotation.
  EXPECT_LT(Angle(k.turn, Euler(0, 90, 0)), 0.01f);
  // A curve key is written as time and value, optionally followed by its incoming and outgoing
  // slopes. [2, 0, -0.5, 0] thus arrives at time 2 with slope -0.5. The size is asserted first
  // because keys()[1] is read below.
  ASSERT_EQ(k.falloff.keys().size(), 2u);
  EXPECT_FLOAT_EQ(k.falloff.Evaluate(0), 1);
  EXPECT_FLOAT_EQ(k.falloff.keys()[1].inTangent, -0.5f);
  // The file lists layer numbers, not a finished mask value.
  EXPECT_EQ(k.hits, LayerMask::Of({0, 8, 31}));
  EXPECT_EQ(k.mood, Mood::kAngry);
  EXPECT_FLOAT_EQ(k.movement.ForwardSpeed, 4);
  EXPECT_EQ(k.movement.mood, Mood::kAngry);
  ASSERT_EQ(k.movement.waypoints.size(), 2u);
  EXPECT_EQ(k.movement.waypoints[1], Vector3(2, 0, 0));
  ASSERT_EQ(k.gaits.size(), 2u);
  EXPECT_FLOAT_EQ(k.gaits[0].ForwardSpeed, 1);
  EXPECT_FLOAT_EQ(k.gaits[1].ForwardSpeed, 8) << "omitted record fields keep their defaults";
  EXPECT_EQ(k.names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(k.weights, (std::vector<float>{1, 0.5f}));
  EXPECT_EQ(k.target.get(), &other);
  // The same "@Other" text fills both target and anchor; the type of the field decides whether it
  // becomes the object or its transform.
  EXPECT_EQ(k.anchor.get(), &other.transform);
  // Other has two Probe components, and the index counts from zero, so 1 selects the second.
  EXPECT_EQ(k.probe.get(), other.GetComponents<Probe>()[1]);
  ASSERT_EQ(k.targets.size(), 3u);
  EXPECT_EQ(k.targets[0].get(), &other);
  // A null entry keeps its place in the list, so the entries after it don't shift.
  EXPECT_EQ(k.targets[1].get(), nullptr);
  // An object may refer to itself while it is being loaded.
  EXPECT_EQ(k.targets[2].get(), &k.object());
  EXPECT_EQ(k.spawn.name(), "props/crate");
  ASSERT_EQ(k.spawns.size(), 2u);
  EXPECT_EQ(k.spawns[0], k.spawn) << "a template is read once and shared";
  EXPECT_FALSE(k.spawns[1]);
  EXPECT_EQ(k.sound.name, "sounds/shot");
  EXPECT_EQ(k.clip.name, "boom");
  EXPECT_EQ(k.recipe.name, "stew");
  // Here onClick is a single binding instead of a list. Invoking it must reach the Menu on Other
  // and pass "Yard" as the argument.
  k.onClick.Invoke();
  EXPECT_EQ(other.GetComponent<Menu>()->played, (std::vector<std::string>{"Yard"}));
}

TEST_F(ContentTest, OmittedFieldsKeepTheirDefaultsAndObjectPropertiesApply) {
  Load(R"({"objects": [
    {"name": "Thing", "tag": "Player", "layer": 8, "active": false,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "Kinds", "enabled": false, "fields": {"count": 3}}]}
  ]})");
  // Find must return the object although the file makes it inactive.
  SceneObject& thing = *world.scene().Find("Thing");
  EXPECT_EQ(thing.tag(), "Player");
  EXPECT_EQ(thing.layer(), 8);
  EXPECT_FALSE(thing.activeSelf());
  EXPECT_EQ(thing.transform.localPosition, Vector3(1, 2, 3));
  EXPECT_LT(Angle(thing.transform.localRotation, Euler(0, 90, 0)), 0.01f);
  EXPECT_EQ(thing.transform.localScale, Vector3(2, 2, 2));
  Kinds& k = *thing.GetComponent<Kinds>();
  EXPECT_FALSE(k.enabled);
  EXPECT_EQ(k.count, 3);
  // The file gives only count, so these three show the values the component starts with.
  EXPECT_EQ(k.label, "unset");
  EXPECT_FALSE(k.target);
  EXPECT_FALSE(k.spawn);
}

// A leading @ is followed by a path of names from the top of the scene, and a leading # by an id.
// "#healthText" therefore reaches Text without naming HUD or Health.
TEST_F(ContentTest, ReferencesResolveByPathAndIdAcrossTheTree) {
  Load(R"({"objects": [
    {"name": "HUD", "children": [{"name": "Health", "children": [
      {"name": "Text", "id": "healthText", "components": [{"type": "Probe"}]}]}]},
    {"name": "Player", "components": [{"type": "Kinds", "fields": {
      "target": "@HUD/Health/Text", "anchor": "#healthText", "probe": "@HUD/Health/Text",
      "targets": ["@Late", "@HUD/Health"]}}]},
    {"name": "Late"}
  ]})");
  Kinds& k = KindsOn("Player");
  SceneObject& text = *world.scene().Find("HUD/Health/Text");
  EXPECT_EQ(k.target.get(), &text);
  EXPECT_EQ(k.anchor.get(), &text.transform);
  EXPECT_EQ(k.probe.get(), text.GetComponent<Probe>());
  EXPECT_EQ(k.targets[0].get(), world.scene().Find("Late")) << "later objects resolve too";
  EXPECT_EQ(k.targets[1].get(), world.scene().Find("HUD/Health"));
}

TEST_F(ContentTest, SceneRunsCreateAndEnableAfterEverythingExistsInFileOrder) {
  // The probe's callbacks see fields already set: references were resolved first.
  Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}],
     "children": [{"name": "A1", "components": [{"type": "Probe"}]},
                  {"name": "A2", "active": false, "components": [{"type": "Probe"}]}]},
    {"name": "B", "components": [{"type": "Probe"}]}
  ]})");
  // Create is followed at once by enable for each object, parents come before their children, and
  // a whole branch is finished before the next root object. A2 is inactive, so it adds nothing
  // yet.
  EXPECT_EQ(Events(), (std::vector<std::string>{"A create", "A enable", "A1 create", "A1 enable",
                                                "B create", "B enable"}));
  // A2 gets its enable callback only now, when it is switched on, and that must be the newest
  // entry.
  world.scene().Find("A/A2")->SetActive(true);
  EXPECT_EQ(Events().back(), "A2 enable");
}

TEST_F(ContentTest, UiEventsBindToMethodsWithAndWithoutArguments) {
  Load(R"({"objects": [
    {"name": "Menu", "components": [{"type": "Menu"}]},
    {"name": "Play", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "@Menu", "component": "Menu", "method": "PlayGame", "args": ["Yard"]},
      {"target": "@Menu", "component": "Menu", "method": "Quit"},
      {"target": "@Menu", "component": "Menu", "method": "SetVolume", "args": [1]}
    ]}}]}
  ]})");
  // One click runs all three bindings: one passes a string, one passes nothing, and one turns the
  // JSON number 1 into a float.
  world.scene().Find("Play")->GetComponent<content_test::Button>()->Click();
  Menu& menu = *world.scene().Find("Menu")->GetComponent<Menu>();
  EXPECT_EQ(menu.played, (std::vector<std::string>{"Yard"}));
  EXPECT_EQ(menu.quits, 1);
  EXPECT_FLOAT_EQ(menu.volume, 1);
}

TEST_F(ContentTest, TemplateInstancesTakeOverridesAndKeepTheirOwnReferences) {
  Load(R"({"objects": [
    {"name": "Shelf", "children": [
      {"template": "props/crate", "name": "Crate A", "id": "a", "tag": "Loot",
       "transform": {"position": [5, 0, 0]},
       "components": [{"type": "Kinds", "fields": {"count": 7}}, {"type": "Menu"}],
       "overrides": {"Lid": {"active": false,
                              "components": [{"type": "Kinds", "fields": {"label": "lid"}}]}}},
      {"template": "props/crate"}
    ]},
    {"name": "Watcher", "components": [{"type": "Kinds", "fields": {"target": "#a"}}]}
  ]})");
  SceneObject& a = *world.scene().Find("Shelf/Crate A");
  EXPECT_EQ(a.tag(), "Loot");
  EXPECT_EQ(a.transform.localPosition, Vector3(5, 0, 0));
  // The instance's Kinds entry changes the component that came from the template instead of adding
  // another: count becomes 7 while label stays as it was. Menu has no counterpart there and is
  // added.
  Kinds& k = *a.GetComponent<Kinds>();
  EXPECT_EQ(k.count, 7) << "overridden";
  EXPECT_EQ(k.label, "crate") << "kept from the template";
  EXPECT_NE(a.GetComponent<Menu>(), nullptr) << "added by the instance";
  SceneObject& lid = *world.scene().Find("Shelf/Crate A/Lid");
  EXPECT_EQ(k.target.get(), &lid) << "template paths start at the copy's root";
  EXPECT_EQ(k.anchor.get(), &a.transform);
  ASSERT_EQ(k.targets.size(), 1u);
  EXPECT_EQ(k.targets[0].get(), &a) << "the template's own id for its root still resolves";
  EXPECT_EQ(KindsOn("Watcher").target.get(), &a) << "and so does the id the scene gave it";
  EXPECT_EQ(k.probe.get(), lid.GetComponent<Probe>());
  // Keys under "overrides" are paths below the instance's root, so "Lid" changes only the lid of
  // this copy.
  EXPECT_FALSE(lid.activeSelf());
  EXPECT_EQ(lid.GetComponent<Kinds>()->label, "lid");

  // The second instance gives no name, so it is found under the template's own. Its tag, count and
  // target show that the first instance's overrides didn't leak into the shared template.
  SceneObject& b = *world.scene().Find("Shelf/Crate");
  EXPECT_EQ(b.tag(), "Crate");
  EXPECT_EQ(b.GetComponent<Kinds>()->count, 1);
  EXPECT_EQ(b.GetComponent<Kinds>()->target.get(), &b.transform.Find("Lid")->object());
}

TEST_F(ContentTest, NestedTemplatesExpandWithTheirOverrides) {
  auto stack = content.LoadTemplate("props/crate_stack");
  ASSERT_TRUE(stack.ok()) << stack.error().message;
  // Quaternion takes w first, so (1, 0, 0, 0) is the identity rotation.
  SceneObject* copy = Instantiate(world.scene(), stack.value(), {0, 0, 0}, Quaternion(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Stack");
  EXPECT_EQ(copy->transform.Find("Lid")->object().tag(), "TopLid");
  Transform* upper = copy->transform.Find("Upper");
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->object().GetComponent<Kinds>()->count, 2);
  // The copy contains two objects called Lid. The upper crate must point at the one below Upper,
  // and the stack's root at the one directly below itself.
  EXPECT_EQ(upper->object().GetComponent<Kinds>()->target.get(), &upper->Find("Lid")->object());
  EXPECT_EQ(copy->GetComponent<Kinds>()->target.get(), &copy->transform.Find("Lid")->object());
}

TEST_F(ContentTest, InstantiateRunsCreateAndEnableInsideTheCall) {
  // Template names work with the .json ending, as here, and without it, as in the other tests.
  auto crate = content.LoadTemplate("props/crate.json");
  ASSERT_TRUE(crate.ok()) << crate.error().message;
  SceneObject& holder = world.Create("Holder");
  SceneObject* copy =
      Instantiate(world.scene(), crate.value(), {1, 2, 3}, Euler(0, 180, 0), &holder.transform);
  ASSERT_NE(copy, nullptr);
  // Nothing steps the world before this check, so the callbacks must have run before Instantiate
  // returned, root first and then its child.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"Crate create", "Crate enable", "Lid create", "Lid enable"}));
  EXPECT_EQ(copy->transform.parent(), &holder.transform);
  EXPECT_NEAR(copy->transform.position().z, 3, 1e-5);
  EXPECT_EQ(copy->GetComponent<Kinds>()->target.get(), &copy->transform.Find("Lid")->object());

  SceneObject* second =
      Instantiate(world.scene(), crate.value(), {0, 0, 0}, Quaternion(1, 0, 0, 0));
  EXPECT_NE(second->GetComponent<Kinds>()->target.get(), copy->GetComponent<Kinds>()->target.get())
      << "each copy refers to its own parts";
}

TEST_F(ContentTest, TemplateFieldsMayNameTheirOwnTemplate) {
  auto spawner = content.LoadTemplate("spawner");
  ASSERT_TRUE(spawner.ok()) << spawner.error().message;
  SceneObject* copy = Instantiate(world.scene(), spawner.value());
  Kinds& k = *copy->GetComponent<Kinds>();
  // The template's spawn field names the template itself. Loading has to end although the
  // reference leads back to its start, and Instantiate must not follow it, or it would never
  // finish; a grandchild appears only through the explicit call below.
  EXPECT_EQ(k.spawn, spawner.value());
  EXPECT_EQ(k.spawns[0].name(), "props/crate");
  SceneObject* grandchild = Instantiate(world.scene(), k.spawn);
  EXPECT_EQ(grandchild->name, "Spawner");
}

TEST_F(ContentTest, TemplatesOutliveTheLibrary) {
  // Declared outside the block so that it is still held once the library is gone.
  TemplateRef crate;
  {
    ContentLibrary shortLived(TestRegistry(), FixtureContent());
    auto loaded = shortLived.LoadTemplate("spawner");
    ASSERT_TRUE(loaded.ok());
    crate = loaded.value();
  }
  SceneObject* copy = Instantiate(world.scene(), crate);
  ASSERT_NE(copy, nullptr);
  // The templates that a template's fields name must survive as well, not just the outer one.
  EXPECT_TRUE(copy->GetComponent<Kinds>()->spawns[0]);
}

TEST_F(ContentTest, SceneFilesLoadByName) {
  // LoadScene takes a bare name, without folder or extension, and returns no value on success.
  ASSERT_EQ(content.LoadScene(world.scene(), "Second"), std::nullopt);
  EXPECT_NE(world.scene().Find("Crate 1/Lid"), nullptr);
  EXPECT_FALSE(world.scene().Find("Hidden")->activeSelf());
  EXPECT_EQ(world.scene().Find("Crate 1")->transform.localPosition, Vector3(3, 0, 0));
}

}  // namespace
}  // namespace rw
