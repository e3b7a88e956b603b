/*
 * Loads small scenes from JSON text through ContentLibrary, using the game's full component
 * registry, and then looks at the objects that result. One test follows an authored button call to
 * the slider it targets; the other checks that a bad clip name is refused before the scene
 * changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_components.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/ui.h"
#include "support/world.h"

namespace rw {
namespace {

using ::testing::HasSubstr;

// The engine's own components, read from content the way the game reads them.
class GameContent : public ::testing::Test {
 protected:
  // Fills the registry before any test loads text, because component types are looked up there by
  // name.
  GameContent() { RegisterGameComponents(registry); }

  // Declared ahead of content, which is built from it: members are made in this order and
  // destroyed in reverse.
  ComponentRegistry registry;
  testing::World world;
  ContentLibrary content{registry};
};

TEST_F(GameContent, AuthoredButtonCallsReachTheirTargets) {
  auto error = content.LoadSceneText(world.scene(), R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Volume", "components": [{"type": "RectTransform"},
                                        {"type": "Slider", "fields": {"maxValue": 1}}]},
      {"name": "Loud", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [
          {"target": "@Canvas/Volume", "component": "Slider", "method": "SetValue",
           "args": [0.75]}]}}]}]}
  ]})",
                                     "scenes/Menu.json");
  ASSERT_EQ(error, std::nullopt) << error->message;
  // Fires the event directly, with no click or frame needed. The authored 0.75 is below the
  // slider's maxValue of 1, so it arrives unchanged.
  world.scene().Find("Canvas/Loud")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_FLOAT_EQ(world.scene().Find("Canvas/Volume")->GetComponent<Slider>()->value(), 0.75f);
}

TEST_F(GameContent, AudioClipsAreCheckedBeforeAnythingIsBuilt) {
  auto good = content.LoadSceneText(world.scene(), R"({"objects": [
    {"name": "Crate", "components": [{"type": "AudioSource", "fields": {"clip": "crate_open"}}]}
  ]})",
                                    "scenes/Good.json");
  ASSERT_EQ(good, std::nullopt) << good->message;
  EXPECT_NE(world.scene().Find("Crate")->GetComponent<AudioSource>()->clip, nullptr);

  // Taken after the good load, so the objects already there are counted. The refused load must
  // leave this number as it is.
  const std::size_t before = world.scene().objectCount();
  auto bad = content.LoadSceneText(world.scene(), R"({"objects": [
    {"name": "Radio", "components": [{"type": "AudioSource", "fields": {"clip": "no_such_tune"}}]}
  ]})",
                                   "scenes/Bad.json");
  ASSERT_TRUE(bad.has_value());
  // The message leads from file to object to component to field, so an author can find the bad
  // entry.
  EXPECT_THAT(bad->message, HasSubstr("scenes/Bad.json: object \"Radio\", component "
                                      "\"AudioSource\", field \"clip\""));
  EXPECT_EQ(world.scene().objectCount(), before);
}

}  // namespace
}  // namespace rw
