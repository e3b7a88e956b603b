#include <gtest/gtest.h>

#include "app/game_components.h"
#include "platform/animation.h"
#include "platform/content.h"
#include "platform/input/scripted_input.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/ui/event_system.h"
#include "player/player.h"
#include "support/world.h"
#include "weapons/aim_direction.h"
#include "weapons/collider_damage.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "weapons/weapon_sway.h"

namespace rw {
namespace {

class PlayerRigContentTest : public ::testing::Test {
 protected:
  PlayerRigContentTest() : library(registry) {
    RegisterGameComponents(registry);
    world.scene().AddSystem<Animation>();
  }

  SceneObject& LoadRig() {
    auto loaded = library.LoadTemplate("player/player");
    if (!loaded.ok()) {
      ADD_FAILURE() << loaded.error().message;
      return world.Create("Missing rig");
    }
    return *Instantiate(world.scene(), loaded.value());
  }

  ComponentRegistry registry;
  ContentLibrary library;
  testing::World world;
};

TEST_F(PlayerRigContentTest, RigCarriesTheWeaponTableInIdOrder) {
  SceneObject& rig = LoadRig();
  auto* shoot = rig.GetComponent<PlayerShoot>();
  ASSERT_NE(shoot, nullptr);
  ASSERT_EQ(shoot->weapons.size(), 14u);
  for (std::size_t id = 0; id < shoot->weapons.size(); ++id) {
    ASSERT_TRUE(shoot->weapons[id]) << id;
    EXPECT_EQ(shoot->weapons[id]->weaponId, int(id));
  }
  EXPECT_EQ(shoot->equippedWeapons, (std::vector<int>{0, 5, 2, 3}));
  EXPECT_TRUE(shoot->hitMarker);
  EXPECT_TRUE(shoot->ammoText);
  EXPECT_TRUE(shoot->crosshairDist);
  auto* player = rig.GetComponent<Player>();
  EXPECT_EQ(player->maleHurt.size(), 4u);
  ASSERT_EQ(player->disableOnDeath.size(), 5u);
  EXPECT_EQ(player->disableOnDeath[0].get(), shoot);
  EXPECT_NE(dynamic_cast<WeaponSway*>(player->disableOnDeath[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<AimDirection*>(player->disableOnDeath[2].get()), nullptr);
  EXPECT_TRUE(player->statisticsText3);
  EXPECT_EQ(player->healthText->text, "100");
}

TEST_F(PlayerRigContentTest, RigFiresItsPrimaryAndShowsOnlyTheWeaponInHand) {
  SceneObject& rig = LoadRig();
  auto* shoot = rig.GetComponent<PlayerShoot>();
  shoot->SwitchWeapon(shoot->EquippedWeapon(1));
  PlayerWeapon& rifle = *shoot->currentWeapon;
  EXPECT_EQ(rifle.weaponName, "Assault Rifle");
  EXPECT_TRUE(rifle.weaponModels[0]->activeInHierarchy());
  EXPECT_FALSE(shoot->weapons[2]->weaponModels[0]->activeInHierarchy());
  // The fire stick writes the request every frame from its touch; hold fire directly instead.
  world.scene().Find("Player/HUD/Playing/ShootJoystick")->SetActive(false);
  shoot->shooting = true;
  int framesWithFlash = 0;
  for (int frame = 0; frame < 60; ++frame) {
    world.Step();
    if (rifle.muzzleFlash->particleCount() > 0) ++framesWithFlash;
  }
  ASSERT_TRUE(rifle.muzzleFlash->object().activeInHierarchy());
  EXPECT_GT(framesWithFlash, 0);
  EXPECT_LT(rifle.ammoInMag, 30);
  EXPECT_EQ(shoot->ammoText->text, std::to_string(rifle.ammoInMag) + "/90");
}

TEST_F(PlayerRigContentTest, GameOverScreenOpensOnDeath) {
  SceneObject& rig = LoadRig();
  auto* player = rig.GetComponent<Player>();
  world.Step();
  player->TakeDamage(150);
  world.Step(3);
  SceneObject* gameOver = world.scene().Find("Player/HUD/GameOver");
  ASSERT_NE(gameOver, nullptr);
  EXPECT_TRUE(gameOver->activeInHierarchy());
  EXPECT_FALSE(world.scene().Find("Player/HUD/Playing")->activeSelf());
  // No video service in this scene: the second life is not offered.
  EXPECT_FALSE(world.scene().Find("Player/HUD/GameOver/SecondLifeButton")->activeSelf());
}

TEST_F(PlayerRigContentTest, EveryBladeStrikesForTheRigsOwnHandler) {
  SceneObject& rig = LoadRig();
  auto* shoot = rig.GetComponent<PlayerShoot>();
  ASSERT_NE(shoot, nullptr);
  int blades = 0;
  for (const Ref<PlayerWeapon>& weapon : shoot->weapons) {
    if (!weapon || !weapon->meleeWeapon) continue;
    ++blades;
    SCOPED_TRACE(weapon->weaponName);
    ASSERT_TRUE(weapon->colliderDamage);
    EXPECT_EQ(weapon->colliderDamage->playerShoot.get(), shoot);
  }
  EXPECT_EQ(blades, 4);
}

TEST(PlayerRigHudLayout, ThumbControlsNeitherOverlapNorLeaveTheScreen) {
  // The buttons and read-outs a thumb reaches for, bottom left and bottom right.
  const std::vector<std::string> controls = {"MoveJoystick",       "Health",       "Medkits",
                                             "HealButton",         "SprintButton", "ShootJoystick",
                                             "ShootButton",        "ReloadButton", "AimButton",
                                             "SwitchWeaponButton", "WeaponUI"};
  for (Vector2 screen : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{2400, 1080}}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    ContentLibrary library(registry);
    testing::World world;
    ScriptedInput::Install(world.scene(), screen);
    auto loaded = library.LoadTemplate("player/player");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    Instantiate(world.scene(), loaded.value());
    world.Step();
    std::vector<Rect> rects;
    for (const std::string& name : controls) {
      SceneObject* object = world.scene().Find("Player/HUD/Playing/" + name);
      ASSERT_NE(object, nullptr) << name;
      Rect rect = object->GetComponent<RectTransform>()->screenRect();
      EXPECT_GE(rect.min.x, 0) << name;
      EXPECT_GE(rect.min.y, 0) << name;
      EXPECT_LE(rect.max.x, screen.x) << name;
      EXPECT_LE(rect.max.y, screen.y) << name;
      rects.push_back(rect);
    }
    for (std::size_t a = 0; a < rects.size(); ++a) {
      for (std::size_t b = a + 1; b < rects.size(); ++b) {
        bool overlap = rects[a].min.x < rects[b].max.x && rects[b].min.x < rects[a].max.x &&
                       rects[a].min.y < rects[b].max.y && rects[b].min.y < rects[a].max.y;
        EXPECT_FALSE(overlap) << controls[a] << " overlaps " << controls[b];
      }
    }
  }
}

TEST(PlayerRigHudLayout, LookFieldLiesOverTheFireStickAndUnderTheButtons) {
  // One thumb on the fire stick must also turn the view, and buttons take their own taps.
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  ContentLibrary library(registry);
  testing::World world;
  ScriptedInput::Install(world.scene());
  auto loaded = library.LoadTemplate("player/player");
  ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  Instantiate(world.scene(), loaded.value());
  world.Step();
  const auto frontMost = [&](const std::string& name) {
    SceneObject* object = world.scene().Find("Player/HUD/Playing/" + name);
    if (!object) return std::string("missing ") + name;
    const auto hits =
        RaycastAll(world.scene(), object->GetComponent<RectTransform>()->screenRect().center());
    return hits.empty() ? std::string("nothing") : hits.front().object->name;
  };
  EXPECT_EQ(frontMost("ShootJoystick"), "LookField");
  for (const char* button : {"ReloadButton", "AimButton", "SwitchWeaponButton", "ShootButton"}) {
    EXPECT_EQ(frontMost(button), button);
  }
}

}  // namespace
}  // namespace rw
