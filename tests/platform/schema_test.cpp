/*
 * Checks that a type's Describe function yields a table through which code holding only the type
 * description can write fields and call methods of a live instance. Describe fills a Schema,
 * ComponentRegistry files the result under a name, and the tests then look up entries by string
 * and go through untyped addresses or a UiEvent. The sample types at the top exist to be
 * described, so the order and number of their entries is what the tests count on. The last test
 * leaves schemas for templates: a builder function is run by Instantiate and the finished copy is
 * examined without stepping the world.
 */
#include "platform/schema.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/world.h"

namespace rw {

enum class Gait { kWalk, kRun };
// An explicit specialization cannot be written inside the unnamed namespace below, which is why
// Gait and its traits come before it.
template <>
struct EnumTraits<Gait> {
  // The order matters: the tests take entry 1 to be "Run".
  static constexpr EnumName<Gait> kNames[] = {{"Walk", Gait::kWalk}, {"Run", Gait::kRun}};
};

namespace {

using testing::World;

// A plain record, not a component, used by Everything both as a single field and as a list
// element. Its length has to stay the first described field, because the address test writes a
// float through fields[0].
struct Stride {
  float length = 1;
  Gait gait = Gait::kWalk;
  static void Describe(Schema<Stride>& s) {
    s.Field("length", &Stride::length);
    s.Field("gait", &Stride::gait);
  }
};

class Walker : public Component {
 public:
  int steps = 0;
  std::string last;
  void Step() { ++steps; }
  void Say(const std::string& text) { last = text; }
  // Leaves `last` out, so Say is the only way to it through the table. Step takes no argument and
  // Say takes a string, which gives the UiEvent tests one method of each sort.
  static void Describe(Schema<Walker>& s) {
    s.Field("steps", &Walker::steps);
    s.Method("Step", &Walker::Step);
    s.Method("Say", &Walker::Say);
  }
};

// The two flags are not described; they record that OnCreate and OnEnable ran, for the template
// test to read directly.
class Runner : public Walker {
 public:
  float speed = 0;
  bool created = false;
  bool enabledOnce = false;
  void OnCreate() override { created = true; }
  void OnEnable() override { enabledOnce = true; }
  void Sprint(float factor) { speed *= factor; }
  static void Describe(Schema<Runner>& s) {
    // Inheriting first puts "steps" ahead of "speed" in the table, so a Runner has two fields with
    // the inherited one at index 0.
    s.Inherit<Walker>();
    s.Field("speed", &Runner::speed);
    s.Method("Sprint", &Runner::Sprint);
  }
};

// One field of every kind the loader reads.
class Everything : public Component {
 public:
  bool flag = false;
  int count = 0;
  float weight = 0;
  std::string label;
  Vector2 size{};
  Vector3 offset{};
  Color tint{1, 1, 1, 1};
  Quaternion turn{1, 0, 0, 0};
  Curve falloff;
  LayerMask hits;
  Gait gait = Gait::kWalk;
  Stride stride;
  std::vector<Stride> strides;
  std::vector<int> numbers;
  Ref<SceneObject> target;
  Ref<Transform> anchor;
  Ref<Walker> walker;
  TemplateRef spawn;
  AssetName sound;
  UiEvent onClick;
  std::vector<UiEvent> onHold;

  // The expected list in the first test is compared with these entries index by index, so a new
  // field needs a line here and a matching one at the same position there.
  static void Describe(Schema<Everything>& s) {
    s.Field("flag", &Everything::flag);
    s.Field("count", &Everything::count);
    s.Field("weight", &Everything::weight);
    s.Field("label", &Everything::label);
    s.Field("size", &Everything::size);
    s.Field("offset", &Everything::offset);
    s.Field("tint", &Everything::tint);
    s.Field("turn", &Everything::turn);
    s.Field("falloff", &Everything::falloff);
    s.Field("hits", &Everything::hits);
    s.Field("gait", &Everything::gait);
    s.Field("stride", &Everything::stride);
    s.Field("strides", &Everything::strides);
    s.Field("numbers", &Everything::numbers);
    s.Field("target", &Everything::target);
    s.Field("anchor", &Everything::anchor);
    s.Field("walker", &Everything::walker);
    s.Field("spawn", &Everything::spawn);
    s.Field("sound", &Everything::sound);
    s.Field("onClick", &Everything::onClick);
    s.Field("onHold", &Everything::onHold);
  }
};

TEST(Schema, DescribesEveryFieldKindInDeclarationOrder) {
  ComponentRegistry registry;
  registry.Add<Everything>("Everything");
  const ComponentType* type = registry.Find("Everything");
  ASSERT_NE(type, nullptr);
  const std::vector<std::pair<std::string, ValueKind>> expected = {
      {"flag", ValueKind::kBool},           {"count", ValueKind::kInt},
      {"weight", ValueKind::kFloat},        {"label", ValueKind::kString},
      {"size", ValueKind::kVector2},        {"offset", ValueKind::kVector3},
      {"tint", ValueKind::kVector4},        {"turn", ValueKind::kRotation},
      {"falloff", ValueKind::kCurve},       {"hits", ValueKind::kLayerMask},
      {"gait", ValueKind::kEnum},           {"stride", ValueKind::kRecord},
      {"strides", ValueKind::kList},        {"numbers", ValueKind::kList},
      {"target", ValueKind::kObjectRef},    {"anchor", ValueKind::kTransformRef},
      {"walker", ValueKind::kComponentRef}, {"spawn", ValueKind::kTemplate},
      {"sound", ValueKind::kAsset},         {"onClick", ValueKind::kUiEvent},
      {"onHold", ValueKind::kList},
  };
  // An assertion that stops the test, since the loop uses one index for both lists and would run
  // past the shorter one.
  ASSERT_EQ(type->fields.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(type->fields[i].name, expected[i].first);
    EXPECT_EQ(type->fields[i].type->kind, expected[i].second) << expected[i].first;
  }
  // A list is described by its element type: the name is put together from it, and the two fields
  // counted next are those of Stride, reached through `element`.
  EXPECT_EQ(type->FindField("strides")->type->name, "list of record");
  EXPECT_EQ(type->FindField("strides")->type->element->fields.size(), 2u);
  EXPECT_EQ(type->FindField("gait")->type->enumEntries.size(), 2u);
  EXPECT_EQ(type->FindField("gait")->type->enumEntries[1].name, "Run");
  // An unknown name gives null, so callers that dereference the result directly must know the name
  // is described.
  EXPECT_EQ(type->FindField("missing"), nullptr);
}

TEST(Schema, FieldAddressesReachTheMembersOfAnInstance) {
  World world;
  ComponentRegistry registry;
  registry.Add<Everything>("Everything");
  registry.Add<Walker>("Walker");
  const ComponentType& type = *registry.Find("Everything");
  SceneObject& object = world.Create("Thing");
  // The instance is made through the type description alone. The cast to a reference throws if the
  // description had built some other type.
  Component& added = type.add(object);
  auto& everything = dynamic_cast<Everything&>(added);

  *static_cast<int*>(type.FindField("count")->address(&everything)) = 7;
  const ValueType& gait = *type.FindField("gait")->type;
  gait.setEnum(type.FindField("gait")->address(&everything), gait.enumEntries[1].value);
  const FieldInfo& strides = *type.FindField("strides");
  // Resize before asking for an element: growing a vector may move its contents, so an element
  // address taken earlier could dangle.
  strides.type->resizeList(strides.address(&everything), 2);
  void* second = strides.type->listElement(strides.address(&everything), 1);
  *static_cast<float*>(strides.type->element->fields[0].address(second)) = 2.5f;

  Walker& walker = object.AddComponent<Walker>();
  const ValueType& walkerRef = *type.FindField("walker")->type;
  EXPECT_TRUE(walkerRef.acceptsComponent(walker));
  EXPECT_FALSE(walkerRef.acceptsComponent(everything));
  // The last argument picks among the matching components of the object. There is one Walker
  // beside the Everything, so index 0 binds it and index 1 fails; the later check on `walker`
  // shows that the failed call left the first binding in place.
  EXPECT_TRUE(walkerRef.bindComponent(type.FindField("walker")->address(&everything), object, 0));
  EXPECT_FALSE(walkerRef.bindComponent(type.FindField("walker")->address(&everything), object, 1));

  EXPECT_EQ(everything.count, 7);
  EXPECT_EQ(everything.gait, Gait::kRun);
  ASSERT_EQ(everything.strides.size(), 2u);
  EXPECT_EQ(everything.strides[1].length, 2.5f);
  EXPECT_EQ(everything.walker.get(), &walker);
  // Compares addresses: lookup by instance must give the very description that lookup by name
  // gave.
  EXPECT_EQ(registry.TypeOf(everything), &type);
}

TEST(Schema, InheritedFieldsAndMethodsWorkOnTheDerivedType) {
  World world;
  ComponentRegistry registry;
  registry.Add<Runner>("Runner");
  const ComponentType& type = *registry.Find("Runner");
  ASSERT_EQ(type.fields.size(), 2u);
  EXPECT_EQ(type.fields[0].name, "steps");
  Runner& runner = world.Create("R").AddComponent<Runner>();
  *static_cast<int*>(type.FindField("steps")->address(&runner)) = 3;
  EXPECT_EQ(runner.steps, 3);

  // Step and Say come from Walker but are found on Runner's type and called on a Runner. Steps
  // goes from the 3 written above to 4, and speed from 2 to 2 * 1.5 = 3.
  UiEvent step(runner, *type.FindMethod("Step"));
  step.Invoke();
  runner.speed = 2;
  UiEvent sprint(runner, *type.FindMethod("Sprint"), 1.5f);
  sprint.Invoke();
  UiEvent say(runner, *type.FindMethod("Say"), std::string("go"));
  say.Invoke();
  EXPECT_EQ(runner.steps, 4);
  EXPECT_FLOAT_EQ(runner.speed, 3.0f);
  EXPECT_EQ(runner.last, "go");
  EXPECT_EQ(type.FindMethod("Say")->argument, ArgumentKind::kString);
}

TEST(Schema, UiEventRefusesAWrongArgumentAndOutlivesItsReceiver) {
  World world;
  ComponentRegistry registry;
  registry.Add<Walker>("Walker");
  const ComponentType& type = *registry.Find("Walker");
  SceneObject& object = world.Create("W");
  Walker& walker = object.AddComponent<Walker>();
  // The argument is checked when the event is built, not when it is invoked: an int for a method
  // that takes nothing and no argument for one that takes a string both throw.
  EXPECT_THROW(UiEvent(walker, *type.FindMethod("Step"), 3), std::invalid_argument);
  EXPECT_THROW(UiEvent(walker, *type.FindMethod("Say")), std::invalid_argument);

  // Built while the walker is alive and invoked only after its object was removed and the world
  // stepped, so the event must notice the loss by itself.
  UiEvent step(walker, *type.FindMethod("Step"));
  world.scene().Remove(object);
  world.Step();
  step.Invoke();  // the receiver is gone: nothing happens
  EXPECT_EQ(step.receiver(), nullptr);
  // A default event has neither receiver nor method, and invoking it must be harmless too.
  UiEvent().Invoke();
}

TEST(Schema, RegistryRefusesRepeatedNamesAndTypes) {
  ComponentRegistry registry;
  registry.Add<Walker>("Walker");
  // A taken name is refused even for a new type, and a known type even under a new name. The
  // checks after these show that a refused Add leaves no trace: one type remains and Runner cannot
  // be found.
  EXPECT_THROW(registry.Add<Runner>("Walker"), std::logic_error);
  EXPECT_THROW(registry.Add<Walker>("Stroller"), std::logic_error);
  EXPECT_EQ(registry.types().size(), 1u);
  EXPECT_EQ(registry.Find("Runner"), nullptr);
}

TEST(Template, InstantiateRunsCreateAndEnableInsideTheCall) {
  World world;
  TemplateRef crate = TemplateRef::FromBuilder("Crate", [](SceneObject& root) {
    root.AddComponent<Runner>();
    // The child is created dormant under the root, so that its Runner too gets OnCreate as part of
    // Instantiate rather than while the builder is still running.
    SceneObject& lid = root.scene().CreateDormantObject("Lid", &root.transform);
    lid.transform.localPosition = {0, 1, 0};
    lid.AddComponent<Runner>();
  });
  SceneObject& holder = world.Create("Holder");
  holder.transform.localPosition = {10, 0, 0};

  // The position is in world space although a parent is given. The holder stands at x = 10, so a
  // copy at world x = 1 gets the local x 1 - 10 = -9.
  SceneObject* copy =
      Instantiate(world.scene(), crate, {1, 2, 3}, Euler(0, 90, 0), &holder.transform);
  ASSERT_NE(copy, nullptr);
  // There has been no world step since Instantiate, so these flags can only have been set inside
  // the call.
  EXPECT_TRUE(copy->GetComponent<Runner>()->created);
  EXPECT_TRUE(copy->GetComponent<Runner>()->enabledOnce);
  EXPECT_TRUE(copy->transform.Find("Lid")->object().GetComponent<Runner>()->created);
  EXPECT_EQ(copy->transform.parent(), &holder.transform);
  EXPECT_NEAR(copy->transform.position().x, 1, 1e-5);
  EXPECT_NEAR(copy->transform.localPosition.x, -9, 1e-5);
  EXPECT_LT(Angle(copy->transform.rotation(), Euler(0, 90, 0)), 0.01f);
  EXPECT_EQ(crate.name(), "Crate");

  SceneObject* second = Instantiate(world.scene(), crate);
  EXPECT_NE(second, copy);
  // The holder, two crates and two lids make five; the template itself adds no object to the
  // scene.
  EXPECT_EQ(world.scene().FindAllWithTag("Untagged").size(), 5u);
  EXPECT_EQ(Instantiate(world.scene(), TemplateRef(), {0, 0, 0}, {1, 0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace rw
