// The shipped player in the shipped Yard, played through its HUD.

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "controls/rigidbody_first_person_controller.h"
#include "platform/animation.h"
#include "platform/input/scripted_input.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/preferences.h"
#include "platform/video_ads.h"
#include "player/player.h"
#include "support/shipped_yard.h"
#include "weapons/player_shoot.h"
#include "weapons/weapon_pickup.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

using testing::ShippedYard;

// Drops the height, so that distances and directions are measured along the ground.
Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

TEST(YardPlayer, ADroppedWeaponLandsInFrontOfThePlayer) {
  ShippedYard yard;
  yard.StepSeconds(1);
  SceneObject* pickup = yard.world.scene().Find("Pickups/WeaponPickup2");
  ASSERT_NE(pickup, nullptr);
  // Beside the crate the pickup lies on, looking down at it.
  const Vector3 target = pickup->transform.position();
  SceneObject& player = yard.player();
  // 0.95 m short of the pickup along z. With the body turned to zero rotation, facing +z, the
  // pickup lies straight ahead.
  player.transform.SetPosition(Flat(target) + Vector3{0, 0.05f, -0.95f});
  auto* body = player.GetComponent<RigidbodyFirstPersonController>();
  body->mouseLook.m_CharacterTargetRot = Euler(0, 0, 0);
  auto* shoot = player.GetComponent<PlayerShoot>();
  // Read after the move, since the eye travels with the player.
  const Vector3 eye = shoot->shootStart->position();
  const Vector3 toPickup = target - eye;
  // A positive turn about x looks down, hence the minus sign: a pickup 1 m below the eye and 1 m
  // ahead gives atan2(1, 1), or 45 degrees.
  body->mouseLook.m_CameraTargetRot =
      Euler(glm::degrees(std::atan2(-toPickup.y, glm::length(Flat(toPickup)))), 0, 0);
  yard.StepSeconds(0.3);
  ASSERT_TRUE(yard.Hud("Playing/PickupWeaponButton").activeInHierarchy())
      << "the pickup is in reach";

  // Noted before the tap, because the slot holds the new weapon afterwards and the dropped one can
  // be found only by this number.
  const int dropped = shoot->EquippedWeapon(1);
  yard.input().Tap(0, yard.Centre("Playing/PickupWeaponButton"), yard.now(), 0.05);
  // Long enough for the swap and for the dropped weapon to fall and come to rest, which the last
  // check needs.
  yard.StepSeconds(4);
  ASSERT_NE(shoot->EquippedWeapon(1), dropped) << "the pickup was taken";
  SceneObject* drop = nullptr;
  for (SceneObject* candidate : yard.world.scene().FindAllWithTag("WeaponPickup")) {
    if (candidate->GetComponent<WeaponPickup>()->weaponID == dropped) drop = candidate;
  }
  ASSERT_NE(drop, nullptr);
  const Vector3 ahead = drop->transform.position() - player.transform.position();
  EXPECT_LT(glm::length(Flat(ahead)), 3.0f);
  // The forward vector has length 1, so the product is the distance in metres along the player's
  // view; a drop beside or behind him gives zero or less.
  EXPECT_GT(glm::dot(Flat(ahead), player.transform.forward()), 0.3f) << "in front";
  EXPECT_LT(drop->GetComponent<Rigidbody>()->speed(), 0.1f) << "and lies still";
}

// Zombies go on striking the corpse under the game-over screen; the second life starts at
// full health on the playing HUD, with no damage flash or head shake left over.
TEST(YardPlayer, BlowsOnTheCorpseLeaveNoFlashForTheRevivedPlayer) {
  ShippedYard yard;
  yard.StepSeconds(1);
  auto* player = yard.player().GetComponent<Player>();
  player->TakeDamage(100);
  yard.StepSeconds(0.5);
  // Each blow comes while the player is dead. A trigger left waiting by any of them would play as
  // a hurt state after the revival.
  for (int blow = 0; blow < 3; ++blow) {
    player->TakeDamage(25);
    yard.StepSeconds(0.4);
  }
  ASSERT_TRUE(yard.Hud("GameOver/SecondLifeButton").activeInHierarchy());
  yard.input().Tap(0, yard.Centre("GameOver/SecondLifeButton"), yard.now(), 0.05);
  auto* hud = player->canvasAnimator.get();
  auto* head = player->playerHeadAnimator.get();
  bool flashed = false, shaken = false;
  for (int frame = 0; frame < 600; ++frame) {
    yard.Step();
    // Flashes on the corpse are allowed, so frames count only from the revival on. The flags
    // gather over all remaining frames, because a late flash would be just as wrong.
    if (player->dead) continue;
    flashed |= hud->IsInState("Hurt");
    shaken |= head->IsInState("Hurt");
  }
  ASSERT_FALSE(player->dead) << "the second life was granted";
  EXPECT_EQ(player->health, 100);
  EXPECT_FALSE(flashed);
  EXPECT_FALSE(shaken);
}

TEST(YardPlayer, OnlyASurvivalPlayerIsOfferedTheSecondLifeTheReadyVideoPays) {
  for (bool levelPlayer : {false, true}) {
    ShippedYard yard;
    yard.StepSeconds(1);
    // With the video ready in both rounds, only the kind of player can decide whether the button
    // shows.
    ASSERT_TRUE(VideoAds::Of(yard.world.scene())->IsReady("respawnVideo"));
    yard.player().GetComponent<PlayerShoot>()->levelPlayer = levelPlayer;
    yard.player().GetComponent<Player>()->TakeDamage(100);
    yard.StepSeconds(1);
    // Shows that the game-over screen is up for both, so a missing second-life button is a real
    // refusal and not a screen that has yet to open.
    EXPECT_TRUE(yard.Hud("GameOver/RestartButton").activeInHierarchy()) << levelPlayer;
    EXPECT_EQ(yard.Hud("GameOver/SecondLifeButton").activeInHierarchy(), !levelPlayer)
        << "level player " << levelPlayer;
  }
}

// The second life takes back what the death gave: the crate only when one was won.
TEST(YardPlayer, TheSecondLifeTakesBackACrateOnlyWhenTheDeathWonOne) {
  struct Case {
    float roll;
    int cratesAtGameOver;
  };
  // Starting from 4 crates, a roll of 99 wins none and a roll of 0 wins one, making 5. Both must
  // end at 4: taking a crate back regardless would leave 3 in the first case.
  for (const Case c : {Case{99, 4}, Case{0, 5}}) {
    ShippedYard yard;
    yard.StepSeconds(2);  // the first wave is under way
    PreferenceStore& store = yard.stage.preferences;
    store.SetInt("Crates", 4);
    auto* player = yard.player().GetComponent<Player>();
    // Queued right before the blow, with no frame between, so nothing else in the running Yard can
    // use up the numbers.
    yard.world.random().Queue({0, c.roll});  // the hurt sound, then the crate roll
    player->TakeDamage(100);
    EXPECT_EQ(store.GetInt("Crates", 0), c.cratesAtGameOver) << "roll " << c.roll;
    yard.StepSeconds(1);
    yard.input().Tap(0, yard.Centre("GameOver/SecondLifeButton"), yard.now(), 0.05);
    // The revival comes some time after the tap, so this steps until it happens and gives up after
    // 600 frames.
    for (int frame = 0; frame < 600 && player->dead; ++frame) yard.Step();
    ASSERT_FALSE(player->dead) << "roll " << c.roll;
    EXPECT_EQ(store.GetInt("Crates", 0), 4) << "roll " << c.roll;
  }
}

// The dead body lets zombies through; the second life stands up one they block again.
TEST(YardPlayer, TheRevivedPlayerCannotWalkThroughAZombie) {
  ShippedYard yard;
  // The walk below is driven by the W key, so the Yard is switched away from touch controls.
  yard.input().touchScreen = false;
  yard.StepSeconds(1);
  auto* player = yard.player().GetComponent<Player>();
  player->TakeDamage(100);
  yard.StepSeconds(3);
  yard.input().Tap(0, yard.Centre("GameOver/SecondLifeButton"), yard.now(), 0.05);
  for (int frame = 0; frame < 600 && player->dead; ++frame) yard.Step();
  ASSERT_FALSE(player->dead) << "the second life was granted";
  yard.StepSeconds(2);  // back on his feet
  // Held down to the end, so the player keeps pushing against the zombie.
  yard.input().KeyDown(Key::W, yard.now());
  const Vector3 start = yard.player().transform.position();
  yard.StepSeconds(0.5);
  const Vector3 heading = Flat(yard.player().transform.position() - start);
  // Also guards the normalize below, which has no direction to give for a zero vector.
  ASSERT_GT(glm::length(heading), 0.2f) << "he walks";
  Scene& scene = yard.world.scene();
  // The zombie is placed along the path actually walked, not along the view, so the player is
  // certain to meet it. The point is then moved onto the navigation mesh, searching within 1 m.
  const Vector3 ahead = yard.player().transform.position() + glm::normalize(heading) * 1.5f;
  SceneObject* zombie =
      Instantiate(scene, yard.stage.content.LoadTemplate("zombies/walker").value(),
                  Navigation::Of(scene)->SamplePosition(ahead, 1).position, Quaternion{1, 0, 0, 0});
  zombie->GetComponent<Zombie>()->attackDistance = 0;
  float nearest = 10;
  for (int frame = 0; frame < 120; ++frame) {
    yard.Step();
    // The smallest distance over the whole walk is kept. The distance at the end would miss a
    // player who had passed through and come out on the other side.
    nearest = std::min(nearest, glm::length(Flat(zombie->transform.position() -
                                                 yard.player().transform.position())));
  }
  EXPECT_GT(nearest, 0.5f);
}

TEST(YardPlayer, ABlowOnTheDeadBodyJoltsItAndLeavesItsHealth) {
  ShippedYard yard;
  yard.StepSeconds(1);
  auto* player = yard.player().GetComponent<Player>();
  player->TakeDamage(100);
  yard.StepSeconds(3);  // tipped over and lying still
  // Taken only once the body has settled; otherwise the fall itself would count as the jolt.
  const Quaternion lying = yard.player().transform.rotation();
  const int health = player->health;
  player->TakeDamage(25);
  yard.StepSeconds(0.1);
  // Compares where the body's forward axis points before and after, so the check holds whatever
  // way it fell.
  EXPECT_GT(Angle(lying * kForward, yard.player().transform.rotation() * kForward), 5.0f);
  EXPECT_EQ(player->health, health);
}

}  // namespace
}  // namespace rw
