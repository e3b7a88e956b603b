/*
 * Plays the shipped HUD in a ShippedYard at several screen sizes and checks what a player would
 * see and be able to press. It covers the size of the thumb controls, the switch between touch
 * controls and the key legend, the legend's distance from the held weapon, and the pause and
 * settings screens. The tests script input at the current time, step some frames so the HUD can
 * react, then look objects up by their path below the HUD. Drawn and OnScreen turn scene state
 * into what is visible and where.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/trigonometric.hpp>

#include "controls/pause_screen.h"
#include "controls/touchscreen_controller.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "state/enable_graphics_menu.h"
#include "support/shipped_yard.h"
#include "weapons/player_shoot.h"

namespace rw::testing {
namespace {

// The thumb controls of the shipped HUD, by path below the HUD.
constexpr const char* kThumbControls[] = {"Playing/ReloadButton",       "Playing/AimButton",
                                          "Playing/SwitchWeaponButton", "Playing/SprintButton",
                                          "Playing/HealButton",         "Playing/PauseButton",
                                          "Playing/ShootJoystick"};

// Whether anything of that HUD object is drawn.
bool Drawn(ShippedYard& yard, std::string_view path) {
  for (const Graphic* graphic : yard.Hud(path).GetComponentsInChildren<Graphic>()) {
    // Alpha is checked as well as activity, because a control can stay active, and go on working,
    // while its graphics are fully transparent.
    if (graphic->isActiveAndEnabled() && graphic->color.a > 0) return true;
  }
  return false;
}

// Pixels alone do not tell how large a control is under a thumb; the diagonal supplies the
// density.
struct Phone {
  Vector2 pixels;
  float inches;  // the screen's diagonal
};

TEST(ShippedHudLook, ThumbControlsAreAtLeast48DpOnFiveAndSixAndAHalfInchPhones) {
  for (const Phone phone : {Phone{{1280, 720}, 5.0f}, Phone{{2400, 1080}, 6.5f}}) {
    SCOPED_TRACE(phone.pixels.x);
    ShippedYard yard(phone.pixels);
    yard.Step();
    // A dp is 1/160 inch. For 1280x720 at 5 inches the diagonal is about 1469 px, so 294 px per
    // inch and 1.84 px per dp, which makes 48 dp about 88 px. The 6.5 inch phone needs about 122
    // px.
    const float pixelsPerDp = std::hypot(phone.pixels.x, phone.pixels.y) / phone.inches / 160;
    for (const char* path : kThumbControls) {
      SCOPED_TRACE(path);
      const Rect area = yard.Hud(path).GetComponent<RectTransform>()->screenRect();
      // The shorter side is measured, so a long but thin control does not pass.
      EXPECT_GE(std::min(area.size().x, area.size().y) / pixelsPerDp, 48);
    }
  }
}

// T switches the HUD to keyboard and mouse and, pressed again, back to touch. The heal button is
// the exception that stays drawn, as it has no key to replace it.
TEST(ShippedHudLook, KeyboardAndMouseHideTheTouchControlsBehindAKeyLegendAndTBringsThemBack) {
  ShippedYard yard;
  yard.Step();
  ASSERT_TRUE(Drawn(yard, "Playing/ReloadButton"));
  EXPECT_FALSE(yard.Hud("Playing/KeyLegend").activeInHierarchy()) << "touch mode shows no keys";

  yard.input().KeyPress(Key::T, yard.now());
  yard.Step(2);
  for (const char* path : kThumbControls) {
    if (std::string_view(path) != "Playing/HealButton") {
      EXPECT_FALSE(Drawn(yard, path)) << path << " still covers the screen";
    }
  }
  EXPECT_TRUE(Drawn(yard, "Playing/KeyLegend"));
  EXPECT_TRUE(Drawn(yard, "Playing/HealButton")) << "healing has no key";
  // Being invisible is not enough: the hidden reload button must not catch a pointer at its old
  // place either. Hitting nothing, or some other object, is fine.
  const auto front = RaycastAll(yard.world.scene(), yard.Centre("Playing/ReloadButton"));
  EXPECT_TRUE(front.empty() || front.front().object->name != "ReloadButton");
  // Hidden, the fire stick still fires from the mouse.
  yard.input().MouseDown(MouseButton::Left, {960, 540}, yard.now());
  yard.Step(2);
  EXPECT_TRUE(yard.player().GetComponent<PlayerShoot>()->shooting);
  // The fire button is let go before T is pressed again, so no held press carries over into touch
  // mode.
  yard.input().MouseUp(MouseButton::Left, {300, 540}, yard.now());

  yard.input().KeyPress(Key::T, yard.now());
  yard.Step(2);
  EXPECT_TRUE(Drawn(yard, "Playing/ReloadButton"));
  EXPECT_FALSE(yard.Hud("Playing/KeyLegend").activeInHierarchy());
}

// The screen pixels (origin bottom-left) a corner of a drawn mesh's bounds lands on, for a
// screen of that size seen through the scene's main camera.
Vector2 OnScreen(const Camera& camera, Vector2 screen, Vector3 world) {
  // fieldOfView is in degrees and is the vertical angle, while glm takes radians; the width
  // follows from the aspect ratio. The matrix is built for the given screen size and not read from
  // the camera.
  const Matrix4 projection = glm::perspective(glm::radians(camera.fieldOfView), screen.x / screen.y,
                                              camera.nearClipPlane, camera.farClipPlane);
  const Vector4 clip = projection * camera.viewMatrix() * Vector4(world, 1);
  // Dividing by w gives -1 to 1 across the screen, which is then mapped to 0 up to the size: a
  // value of 0 on a 1280 px wide screen lands at 640.
  return {(clip.x / clip.w + 1) * 0.5f * screen.x, (clip.y / clip.w + 1) * 0.5f * screen.y};
}

// Projects the bounding boxes of the drawn arm and weapon meshes to the screen and requires their
// corners to fall outside the legend. Both the legend's rectangle and the projected corners are in
// screen pixels, so they can be compared directly.
TEST(ShippedHudLook, TheKeyLegendLeavesTheHeldWeaponInSightOnEveryScreen) {
  for (const Vector2 screen : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{2400, 1080}}) {
    SCOPED_TRACE(screen.x);
    ShippedYard yard(screen);
    yard.Step();
    yard.input().KeyPress(Key::T, yard.now());
    yard.Step(2);
    ASSERT_TRUE(Drawn(yard, "Playing/KeyLegend"));
    const Rect legend = yard.Hud("Playing/KeyLegend").GetComponent<RectTransform>()->screenRect();
    const Camera* camera = Camera::main(yard.world.scene());
    ASSERT_NE(camera, nullptr);
    Transform* arms = yard.player().transform.Find("CameraPivot/ViewPivot/WeaponHolder/Arms");
    ASSERT_NE(arms, nullptr);
    int corners = 0;
    for (const MeshFilter* filter : arms->object().GetComponentsInChildren<MeshFilter>()) {
      const auto* drawn = filter->object().GetComponent<MeshRenderer>();
      // Objects without a mesh, or whose renderer is missing or switched off, cover nothing on the
      // screen and are left out.
      if (!filter->mesh || !drawn || !drawn->isActiveAndEnabled()) continue;
      const Vector3 low = filter->mesh->boundsMin, high = filter->mesh->boundsMax;
      for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose low or high for x, y and z, so 0 to 7 visits the eight
        // corners; 5 is high x, low y, high z.
        const Vector3 local{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                            corner & 4 ? high.z : low.z};
        const Vector2 pixel =
            OnScreen(*camera, screen, filter->object().transform.TransformPoint(local));
        EXPECT_FALSE(legend.Contains(pixel)) << filter->object().name << " under the legend";
        ++corners;
      }
    }
    // Without this the test would pass when the loops found nothing to project.
    EXPECT_GT(corners, 0) << "no weapon drawn";
  }
}

// Pausing has to freeze game time itself, so time and position are compared for exact equality
// after a second of stepping with walk and fire held.
TEST(ShippedHudLook, EscapeStopsTheLevelUnderThePauseScreenAndResumePlaysOn) {
  ShippedYard yard;
  yard.Step(5);
  const PauseScreen& pause = *yard.Hud("").GetComponent<PauseScreen>();
  yard.input().KeyPress(Key::Escape, yard.now());
  yard.Step();
  ASSERT_TRUE(pause.paused);
  EXPECT_TRUE(yard.Hud("Pause").activeInHierarchy());
  EXPECT_NE(ShownText(yard.Hud("Pause"), "PAUSED"), nullptr);
  const double stopped = yard.world.time().time;
  // Held fire and a walk do nothing while paused (the press is beside the screen's buttons).
  yard.input().KeyDown(Key::W, yard.now());
  yard.input().MouseDown(MouseButton::Left, {300, 540}, yard.now());
  const Vector3 at = yard.player().transform.position();
  yard.StepSeconds(1);
  EXPECT_EQ(yard.world.time().time, stopped);
  EXPECT_EQ(yard.player().transform.position(), at);
  EXPECT_FALSE(yard.player().GetComponent<PlayerShoot>()->shooting);
  // The key and button are released while still paused, so that play resumes with nothing held.
  yard.input().KeyUp(Key::W, yard.now());
  yard.input().MouseUp(MouseButton::Left, {300, 540}, yard.now());

  yard.input().Tap(0, yard.Centre("Pause/ResumeButton"), yard.now());
  yard.Step(3);
  EXPECT_FALSE(pause.paused);
  EXPECT_FALSE(yard.Hud("Pause").activeInHierarchy());
  EXPECT_GT(yard.world.time().time, stopped);
  // Resuming must also leave shooting enabled, not just restart the clock.
  EXPECT_TRUE(yard.player().GetComponent<PlayerShoot>()->enabled);

  // The pause button on the HUD opens the same screen for a thumb.
  yard.input().Tap(0, yard.Centre("Playing/PauseButton"), yard.now());
  // The tap needs frames to be pressed, released and acted on, hence several steps.
  yard.Step(3);
  EXPECT_TRUE(pause.paused);
}

// Opening the settings replaces the pause screen instead of stacking on it, so paused is false
// while the menu is up.
TEST(ShippedHudLook, SettingsOnThePauseScreenOpensTheSettingsWhichEscapeCloses) {
  ShippedYard yard;
  yard.Step(5);
  const PauseScreen& pause = *yard.Hud("").GetComponent<PauseScreen>();
  yard.input().KeyPress(Key::Escape, yard.now());
  yard.Step();
  ASSERT_TRUE(pause.paused);
  yard.input().Tap(0, yard.Centre("Pause/SettingsButton"), yard.now());
  yard.Step(3);
  EXPECT_FALSE(pause.paused);
  EXPECT_FALSE(yard.Hud("Pause").activeInHierarchy());
  const auto* settings = yard.Hud("Playing/SettingsButton").GetComponent<EnableGraphicsMenu>();
  // Checked first because the following lines dereference the reference.
  ASSERT_NE(settings->graphicsMenu.get(), nullptr);
  EXPECT_TRUE(settings->graphicsMenu->activeInHierarchy());
  // The level is slowed and not stopped here: at 0.05, one second of real time advances it by 0.05
  // s.
  EXPECT_FLOAT_EQ(yard.world.time().timeScale, 0.05f);

  // Escape then closes the settings as a back button would, without pausing underneath.
  yard.input().KeyPress(Key::Escape, yard.now());
  // One Escape must do one thing: were it also taken as a pause request, the pause screen would
  // appear as the settings close.
  yard.Step(2);
  EXPECT_FALSE(settings->graphicsMenu->activeInHierarchy());
  EXPECT_FALSE(pause.paused);
  EXPECT_FALSE(yard.Hud("Pause").activeInHierarchy());
  EXPECT_FLOAT_EQ(yard.world.time().timeScale, 1.0f);
}

}  // namespace
}  // namespace rw::testing
