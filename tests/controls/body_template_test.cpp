/*
 * Loads the shipped player body template into a small level and walks it with touch and with
 * keyboard, checking the path from raw input through the controls to the body's movement. Each
 * test calls Load before it uses the player or body pointers, then queues input and steps frames.
 */
#include "app/game_components.h"
#include "controls/rigidbody_first_person_controller.h"
#include "controls/touchscreen_controller.h"
#include "hud_fixture.h"
#include "platform/content.h"
#include "platform/physics.h"

namespace rw::testing {
namespace {

// The player's body with its camera and HUD, standing on a floor.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
  {"template": "player/first_person_body", "transform": {"position": [0, 0.9, 0]}}
]})";

class BodyTemplateTest : public HudTest {
 protected:
  void Load() {
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    ContentLibrary library(registry);
    auto error = library.LoadSceneText(ui.scene(), kLevel, "level.json");
    // The loader returns an error on failure and nothing on success.
    ASSERT_FALSE(error) << error->message;
    player = ui.scene().FindWithTag("Player");
    body = player->GetComponent<RigidbodyFirstPersonController>();
    Step(10);
  }

  // Both are set by Load and point into the scene, which owns the objects.
  SceneObject* player = nullptr;
  RigidbodyFirstPersonController* body = nullptr;
};

TEST_F(BodyTemplateTest, ThumbOnTheLeftWalksTheBodyFingerOnTheRightTurnsIt) {
  Load();
  ASSERT_TRUE(body->Grounded());
  ui.input.TouchDown(0, {400, 300}, now());
  ui.input.TouchDown(1, {1300, 700}, now());
  // The fingers land in a frame of their own, so the moves below count as drags.
  Step();
  ui.input.TouchMove(0, {400, 450}, now());  // to the rim: full speed ahead
  ui.input.TouchMove(1, {1345, 700}, now());
  Step(60);
  // The right finger moved 1345 - 1300 = 45 pixels, at two degrees each.
  EXPECT_NEAR(player->transform.eulerAngles().y, 45 * 2, 1e-3f);
  // Turned a quarter to the right, forward is +x now.
  EXPECT_GT(player->transform.position().x, 2);
}

TEST_F(BodyTemplateTest, KeyboardAndMouseWalkTheBodyOnADesktop) {
  // Set before Load, so the controls come up without a touch screen from their first frame.
  ui.input.touchScreen = false;
  Load();
  EXPECT_FALSE(player->GetComponentInChildren<TouchscreenController>()->useTouch);
  ui.input.KeyDown(Key::D, now());
  Step(60);
  EXPECT_GT(player->transform.position().x, 2);
}

}  // namespace
}  // namespace rw::testing
