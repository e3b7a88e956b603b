/*
 * Checks that bad content is refused with an error that says where the fault is, and that a failed
 * load leaves no trace. One parameterised test runs a table of broken scene texts through
 * LoadSceneText, compares the kind and wording of each error, then looks for side effects in the
 * object count and in Probe's event list. The tests after the table load by name from the fixture
 * folder, covering refused names, positions in malformed files and templates that fail twice.
 */
#include <gtest/gtest.h>

#include "content_components.h"
#include "platform/content.h"
#include "support/world.h"

namespace rw {
namespace {

using content_test::Events;
using content_test::FixtureContent;
using content_test::Probe;
using content_test::TestRegistry;
using testing::World;
using Kind = ContentError::Kind;

// json is only a pointer, so it has to refer to a literal or to a string that lives as long as the
// tests; the c_str() of a temporary would dangle.
struct BadScene {
  const char* what;
  const char* json;
  Kind kind;
  std::vector<std::string> mentions;  // all must appear in the message
};

// Puts the given components on Thing, a child of Holder, so that errors have to name the whole
// path "Holder/Thing". Target carries a Probe and a Menu for references and events to point at.
// The argument is pasted in as it is and must be valid JSON, except where a case wants otherwise.
std::string Object(const std::string& components) {
  return R"({"objects": [{"name": "Target", "components": [{"type": "Probe"}, {"type": "Menu"}]},
    {"name": "Holder", "children": [{"name": "Thing", "components": [)" +
         components + "]}]}]}";
}

class ContentErrors : public ::testing::TestWithParam<BadScene> {};

TEST_P(ContentErrors, NameFileObjectAndFieldAndLeaveTheSceneAlone) {
  const BadScene& bad = GetParam();
  World world;
  world.CreateWith<Probe>("Existing");
  // Creating Existing has already fired callbacks. Once they are cleared, any entry in the list
  // means that the failed load created, enabled or removed something.
  Events().clear();
  const std::size_t objectsBefore = world.scene().objectCount();
  ContentLibrary content(TestRegistry(), FixtureContent());

  // The text is passed in directly; the path is the label that messages give for it.
  auto error = content.LoadSceneText(world.scene(), bad.json, "scenes/Bad.json");

  // This must be an ASSERT, because the lines below read through the optional.
  ASSERT_TRUE(error.has_value()) << bad.what;
  EXPECT_EQ(error->kind, bad.kind) << error->message;
  for (const std::string& mention : bad.mentions) {
    EXPECT_NE(error->message.find(mention), std::string::npos)
        << bad.what << ": \"" << mention << "\" missing from: " << error->message;
  }
  // Messages have to stay on one line even when the faulty text spans several, as in the malformed
  // case.
  EXPECT_EQ(error->message.find('\n'), std::string::npos) << "one line: " << error->message;
  EXPECT_EQ(world.scene().objectCount(), objectsBefore) << bad.what;
  EXPECT_TRUE(Events().empty()) << bad.what;
  // A frame gives any postponed creation or removal the chance to happen before the objects are
  // counted again.
  world.Step();
  EXPECT_EQ(world.scene().objectCount(), objectsBefore);
}

const std::string kUnknownField = Object(R"({"type": "Kinds", "fields": {"speed": 3}})");
const std::string kWrongType = Object(R"({"type": "Kinds", "fields": {"count": "three"}})");
// The empty first record is valid, so the error has to point at the second one as gaits[1], with
// list positions counted from 0.
const std::string kWrongNested =
    Object(R"({"type": "Kinds", "fields": {"gaits": [{}, {"ForwardSpeed": true}]}})");
/// Objects nested `levels` deep: {"name": "L", "children": [{"name": "L", ...}]}.
std::string NestedObjects(int levels) {
  // One level gives {"objects": [{"name": "L", "children": []}]}: the first loop opens an object
  // and its list, the second closes both.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}
// About a megabyte of open brackets, as a whole file and as a field's value.
const std::string kDeepList = std::string(500000, '[') + std::string(500000, ']');
// Code that recursed once per level without a limit could run out of stack here; the table expects
// a refusal at 100 levels instead.
const std::string kDeepObjects = NestedObjects(30000);
// The number follows 500,000 brackets, so it begins at column 500001, the position its table entry
// expects.
const std::string kDeepOverflow = std::string(500000, '[') + "1e999" + std::string(500000, ']');
// Built from kDeepList, so it has to stay below it: strings at this level are initialised in the
// order they are defined.
const std::string kDeepValue =
    Object(R"({"type": "Kinds", "fields": {"weights": )" + kDeepList + "}}");

// A double ends near 1.8e308 and a float near 3.4e38. So 1e999 fits neither, while the 1e39 below
// is a good double that the float field cannot hold, and each has its own message.
const std::string kBeyondDoubles = Object(R"({"type": "Kinds", "fields": {"weight": 1e999}})");
const std::string kBeyondFloats = Object(R"({"type": "Kinds", "fields": {"weight": 1e39}})");
const std::string kBadEnum = Object(R"({"type": "Kinds", "fields": {"mood": "Sleepy"}})");
// A reference with @ follows object names and one with # looks up an id. Holder exists but has no
// child Nope, and no object in this text declares an id.
const std::string kBrokenPath =
    Object(R"({"type": "Kinds", "fields": {"target": "@Holder/Nope"}})");
const std::string kBrokenId = Object(R"({"type": "Kinds", "fields": {"target": "#nobody"}})");
// The index counts only components of the field's type, from 0. Target has two components but a
// single Probe, so index 1 is out of range.
const std::string kWrongComponent =
    Object(R"({"type": "Kinds", "fields": {"probe": {"ref": "@Target", "index": 1}}})");
const std::string kMissingTemplate =
    Object(R"({"type": "Kinds", "fields": {"spawn": "props/absent"}})");
// Expected as a refused name and not as a missing file, because the path climbs out of the
// templates folder.
const std::string kEscapingTemplate =
    Object(R"({"type": "Kinds", "fields": {"spawn": "../scenes/First"}})");
const std::string kMissingAsset = Object(R"({"type": "Kinds", "fields": {"clip": "whistle"}})");
// Check turns down the clip above, while this recipe fails by an exception from Assign; both have
// to end as the same kind of error.
const std::string kThrowingAsset = Object(R"({"type": "Kinds", "fields": {"recipe": "soup"}})");
const std::string kUnknownMethod = Object(
    R"({"type": "Kinds", "fields": {"onClick": {"target": "@Target", "component": "Menu", "method": "Fly"}}})");
// PlayGame takes a string, so the number 3 has to be caught while loading and not when the event
// is first invoked.
const std::string kWrongArgument = Object(
    R"({"type": "Kinds", "fields": {"onClick": {"target": "@Target", "component": "Menu", "method": "PlayGame", "args": [3]}}})");
// Holder has a child but no components of its own; the Menu is on Target.
const std::string kEventWithoutComponent = Object(
    R"({"type": "Kinds", "fields": {"onClick": {"target": "@Holder", "component": "Menu", "method": "Quit"}}})");

INSTANTIATE_TEST_SUITE_P(
    EachErrorClass, ContentErrors,
    ::testing::Values(
        BadScene{"malformed JSON",
                 "{\"objects\": [\n  {\"name\": \"A\",,}\n]}",
                 Kind::kMalformed,
                 {"scenes/Bad.json", "line 2, column 16", "malformed JSON"}},
        BadScene{
            "not a scene", R"({"things": []})", Kind::kInvalid, {"scenes/Bad.json", "objects"}},
        BadScene{
            "unknown component type",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Jetpack"}]}]}]})",
            Kind::kInvalid,
            {"scenes/Bad.json", "\"A/B\"", "unknown component type \"Jetpack\""}},
        BadScene{"unknown field",
                 kUnknownField.c_str(),
                 Kind::kInvalid,
                 {"scenes/Bad.json", "\"Holder/Thing\"", "\"Kinds\"", "field \"speed\"",
                  "unknown field"}},
        BadScene{"wrong value type",
                 kWrongType.c_str(),
                 Kind::kInvalid,
                 {"\"Holder/Thing\"", "field \"count\"", "whole number", "\"three\""}},
        BadScene{"wrong type inside a list of records",
                 kWrongNested.c_str(),
                 Kind::kInvalid,
                 {"field \"gaits[1].ForwardSpeed\"", "expected a number, got true"}},
        BadScene{
            "number beyond the range of doubles",
            kBeyondDoubles.c_str(),
            Kind::kInvalid,
            {"scenes/Bad.json", "object \"Holder/Thing\", component \"Kinds\", field \"weight\"",
             "the number 1e999 is beyond the range of numbers"}},
        BadScene{"objects nested 30,000 deep",
                 kDeepObjects.c_str(),
                 Kind::kInvalid,
                 {"scenes/Bad.json", "object \"L/L/L/L", "nest deeper than 100 levels"}},
        BadScene{"a megabyte of nested lists", kDeepList.c_str(), Kind::kInvalid, {"objects"}},
        BadScene{"a number past the double range at the bottom of a megabyte of lists",
                 kDeepOverflow.c_str(),
                 Kind::kInvalid,
                 {"line 1, column 500001: ...", "[0][0]: the number 1e999 is beyond"}},
        BadScene{"a megabyte of nested lists in a field",
                 kDeepValue.c_str(),
                 Kind::kInvalid,
                 {"\"Holder/Thing\"", "field \"weights[0]\"", "expected a number"}},
        BadScene{"number beyond doubles in a transform",
                 R"({"objects": [{"name": "A", "transform": {"position": [0, -1e999, 0]}}]})",
                 Kind::kInvalid,
                 {"scenes/Bad.json", "object \"A\", field \"transform.position[1]\"", "-1e999"}},
        BadScene{"number beyond the range of floats",
                 kBeyondFloats.c_str(),
                 Kind::kInvalid,
                 {"\"Holder/Thing\"", "field \"weight\"", "within the range of floats"}},
        BadScene{"unknown enum name",
                 kBadEnum.c_str(),
                 Kind::kInvalid,
                 {"field \"mood\"", "\"Calm\", \"Angry\"", "\"Sleepy\""}},
        BadScene{"broken path reference",
                 kBrokenPath.c_str(),
                 Kind::kInvalid,
                 {"\"Holder/Thing\"", "field \"target\"", "broken reference \"@Holder/Nope\""}},
        BadScene{"broken id reference",
                 kBrokenId.c_str(),
                 Kind::kInvalid,
                 {"field \"target\"", "broken reference \"#nobody\""}},
        BadScene{"reference to a missing component",
                 kWrongComponent.c_str(),
                 Kind::kInvalid,
                 {"field \"probe\"", "only 1 \"Probe\" component", "index 1"}},
        BadScene{
            "missing template",
            kMissingTemplate.c_str(),
            Kind::kMissingFile,
            {"scenes/Bad.json", "field \"spawn\"", "templates/props/absent.json", "not found"}},
        BadScene{"template path leaving its folder",
                 kEscapingTemplate.c_str(),
                 Kind::kRefusedName,
                 {"field \"spawn\"", "\"../scenes/First\" refused"}},
        BadScene{"missing template of an instance",
                 R"({"objects": [{"name": "Shelf", "children": [{"template": "props/gone"}]}]})",
                 Kind::kMissingFile,
                 {"scenes/Bad.json", "\"Shelf\"", "templates/props/gone.json"}},
        BadScene{
            "error inside a nested template's file",
            R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "fields": {"spawn": "uses_missing"}}]}]})",
            Kind::kMissingFile,
            {"scenes/Bad.json", "templates/uses_missing.json", "\"UsesMissing\"",
             "templates/props/absent.json"}},
        BadScene{"templates that contain each other",
                 R"({"objects": [{"template": "loop_a"}]})",
                 Kind::kInvalid,
                 {"scenes/Bad.json", "\"loop_a\" contains an instance of itself"}},
        BadScene{
            "override of a missing child",
            R"({"objects": [{"template": "props/crate", "overrides": {"Handle": {"active": false}}}]})",
            Kind::kInvalid,
            {"\"Crate\"", "override of \"Handle\""}},
        BadScene{"unknown object key",
                 R"({"objects": [{"name": "A", "colour": 3}]})",
                 Kind::kInvalid,
                 {"\"A\"", "unknown key \"colour\""}},
        BadScene{"layer out of range",
                 R"({"objects": [{"name": "A", "layer": 32}]})",
                 Kind::kInvalid,
                 {"\"A\"", "\"layer\""}},
        BadScene{"id used twice",
                 R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
                 Kind::kInvalid,
                 {"\"B\"", "\"x\" is used twice"}},
        BadScene{"missing asset",
                 kMissingAsset.c_str(),
                 Kind::kMissingFile,
                 {"\"Holder/Thing\"", "field \"clip\"", "no sound named \"whistle\""}},
        BadScene{"asset whose assignment throws",
                 kThrowingAsset.c_str(),
                 Kind::kMissingFile,
                 {"\"Holder/Thing\"", "field \"recipe\"", "no recipe \"soup\""}},
        BadScene{"UI event to a missing method",
                 kUnknownMethod.c_str(),
                 Kind::kInvalid,
                 {"field \"onClick\"", "no bindable method \"Fly\""}},
        BadScene{"UI event with a wrong argument",
                 kWrongArgument.c_str(),
                 Kind::kInvalid,
                 {"field \"onClick\"", "\"PlayGame\" takes a string", "number 3"}},
        BadScene{"UI event to an object without the component",
                 kEventWithoutComponent.c_str(),
                 Kind::kInvalid,
                 {"field \"onClick\"", "\"Holder\" has no \"Menu\" component"}}));

TEST(ContentFiles, SceneNamesStayInsideTheScenesFolder) {
  World world;
  ContentLibrary content(TestRegistry(), FixtureContent());
  // Even templates/x, with its plain slash, is refused as a scene name, whereas the next test
  // accepts props/crate as a template path.
  for (const char* name :
       {"../scenes/First", "templates/x", "..", ".hidden", "", "a\\b", "/etc/passwd", "First/"}) {
    auto error = content.LoadScene(world.scene(), name);
    ASSERT_TRUE(error.has_value()) << name;
    EXPECT_EQ(error->kind, Kind::kRefusedName) << name << ": " << error->message;
  }
  // A well-formed name without a file has its own kind, kNoSuchScene, distinct from the
  // kMissingFile that absent templates give.
  auto missing = content.LoadScene(world.scene(), "Nowhere");
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->kind, Kind::kNoSuchScene);
  EXPECT_EQ(missing->message, "scenes/Nowhere.json: file not found");
  // One world serves all the attempts above, so a single object left behind by any of them would
  // show here.
  EXPECT_EQ(world.scene().objectCount(), 0u);
}

TEST(ContentFiles, TemplatePathsStayInsideTheTemplatesFolder) {
  ContentLibrary content(TestRegistry(), FixtureContent());
  // In a file system props//crate and ./props/crate would lead to the same file as props/crate,
  // yet they are refused like the paths that climb out of the folder.
  for (const char* path : {"../scenes/First", "props/../../x", "/props/crate", "props//crate",
                           "props\\crate", "./props/crate", ""}) {
    auto loaded = content.LoadTemplate(path);
    ASSERT_FALSE(loaded.ok()) << path;
    EXPECT_EQ(loaded.error().kind, Kind::kRefusedName) << path << ": " << loaded.error().message;
  }
  // The plain spelling loads, so the refusals above are about how the path is written and not
  // about a missing template.
  EXPECT_TRUE(content.LoadTemplate("props/crate").ok());
}

TEST(ContentFiles, MalformedSceneFileGivesLineAndColumn) {
  World world;
  ContentLibrary content(TestRegistry(), FixtureContent());
  auto error = content.LoadScene(world.scene(), "Malformed");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind, Kind::kMalformed);
  // rfind with position 0 can match only at the very start, so this checks a prefix and leaves the
  // rest of the wording free.
  EXPECT_EQ(error->message.rfind("scenes/Malformed.json: line 3, column 22: malformed JSON", 0), 0u)
      << error->message;
}

TEST(ContentFiles, AFailedLoadDoesNotKeepHalfReadTemplates) {
  // The first request fails inside a template; the same template must fail again rather
  // than come back from the cache half checked.
  World world;
  // Both requests must go through this one library, since a new one would start with nothing
  // cached and prove nothing.
  ContentLibrary content(TestRegistry(), FixtureContent());
  EXPECT_FALSE(content.LoadTemplate("uses_missing").ok());
  auto again = content.LoadTemplate("uses_missing");
  ASSERT_FALSE(again.ok());
  // Naming the absent template again shows that the second request met the original fault, not
  // some leftover of the first.
  EXPECT_NE(again.error().message.find("props/absent"), std::string::npos);
}

}  // namespace
}  // namespace rw
