/*
 * Exercises what the player holds and carries: switching weapons, taking pickups from the world or
 * from a script, using medkits, and the loadouts that special modes start with. Build fills a
 * weapon table and the four slots, lets the test adjust them, and only then awakens the rig. Tests
 * act through the shooter's methods and step the world, because pickups in view, start routines
 * and timed healing progress with the frames. Results are read from the shooter, the player, the
 * animators and the on-screen buttons.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "support/player_rig.h"
#include "weapons/objective_step.h"
#include "weapons/weapon_pickup.h"

namespace rw {
namespace {

using testing::PlayerRig;
using testing::World;

/// Four definitions after the empty hands: rifle 1, pistol 2, knife 3, shotgun 4.
class SwitchingTest : public ::testing::Test {
 protected:
  SwitchingTest() : rig(world) {}

  // The author callback runs last before Awaken, so it can add a fifth weapon, set prefabs or
  // choose a mode that the start routines will see.
  void Build(const std::function<void(PlayerRig&)>& author = {}) {
    // The id 11 differs from the table position 1 on purpose: SwitchWeapon takes the position,
    // while the animators receive the id.
    rifle = &rig.AddWeapon("Rifle", [](PlayerWeapon& w) { w.weaponId = 11; });
    pistol = &rig.AddWeapon("Pistol", [](PlayerWeapon& w) { w.magazineSize = 12; });
    knife = &rig.AddWeapon("Knife", [](PlayerWeapon& w) {
      w.meleeWeapon = true;
      w.magazineSize = 1;
    });
    shotgun = &rig.AddWeapon("Shotgun", [](PlayerWeapon& w) {
      w.bulletsPerShot = 8;
      w.magazineSize = 6;
    });
    for (PlayerWeapon* weapon : {rifle, pistol, knife, shotgun}) {
      weapon->weaponModels = {&world.scene().CreateDormantObject(weapon->object().name + "Model",
                                                                 &weapon->object().transform)};
    }
    // Slots hold table positions. The shotgun at 4 is in no slot, which leaves it free for the
    // pickup tests.
    rig.shoot->equippedWeapons = {0, 1, 2, 3};
    if (author) author(rig);
    rig.Awaken();
  }

  /// A pickup of `id` for `slot`, one metre ahead of the view, with models for ids 1 to 4.
  WeaponPickup& PlacePickup(int id, int slot) {
    // Created dormant, so that the tag, layer, models and collider are all set before the pickup
    // awakens.
    SceneObject& object = world.scene().CreateDormantObject("Pickup");
    object.SetTag("WeaponPickup");
    object.SetLayer(12);
    // With the centre 0.8 ahead and a radius of 0.2, the sphere spans 0.6 to 1.0 in front of the
    // view.
    object.transform.SetPosition(rig.shootStart->position() + Vector3{0, 0, 0.8f});
    auto& pickup = object.AddComponent<WeaponPickup>();
    // The model for an id sits at index id - 1, so id 4 is shown by weapons[3].
    for (int i = 1; i <= 4; ++i) {
      pickup.weapons.push_back(
          &world.scene().CreateDormantObject("Model" + std::to_string(i), &object.transform));
    }
    pickup.weaponID = id;
    pickup.weaponType = slot;
    object.AddComponent<SphereCollider>().radius = 0.2f;
    world.scene().Awaken(object);
    return pickup;
  }

  World world;
  PlayerRig rig;
  // These point into objects held by the world and stay null until Build has run.
  PlayerWeapon* rifle = nullptr;
  PlayerWeapon* pistol = nullptr;
  PlayerWeapon* knife = nullptr;
  PlayerWeapon* shotgun = nullptr;
};

TEST_F(SwitchingTest, EquipShowsTheWeaponAndTellsTheAnimators) {
  Build();
  rig.shoot->SwitchWeapon(1);
  EXPECT_TRUE(rifle->weaponModels[0]->activeSelf());
  EXPECT_EQ(rig.arms->GetInteger("CurrentWeapon"), 11);
  EXPECT_FLOAT_EQ(rig.head->GetFloat("CurrentWeapon"), 11.0f);
  EXPECT_FALSE(rig.head->GetBool("MeleeWeapon"));
  EXPECT_EQ(rig.ammoText->text, "30/90");
  EXPECT_FLOAT_EQ(rig.weaponAudio->pitch, 1.0f);

  rig.shoot->SwitchWeapon(3);
  EXPECT_FALSE(rifle->weaponModels[0]->activeSelf());
  EXPECT_TRUE(knife->weaponModels[0]->activeSelf());
  EXPECT_TRUE(rig.head->GetBool("MeleeWeapon"));
  EXPECT_FALSE(rig.aimButton->activeSelf());
  EXPECT_FALSE(rig.reloadButton->activeSelf());
  EXPECT_FALSE(rig.weaponUI->activeSelf());
  EXPECT_FLOAT_EQ(rig.weaponAudio->pitch, 0.9f);
  EXPECT_EQ(rig.shoot->currentWeaponSlot, 1);  // a switch by id leaves the slot alone
}

// Magazines belong to the weapons but the reserve is shared: the rifle comes back with its 25
// rounds, and both displays show the same 90.
TEST_F(SwitchingTest, WeaponsKeepTheirOwnMagazines) {
  Build();
  rig.shoot->SwitchWeapon(1);
  rifle->ammoInMag = 25;
  rig.shoot->SwitchWeapon(2);
  EXPECT_EQ(rig.ammoText->text, "12/90");
  rig.shoot->SwitchWeapon(1);
  EXPECT_EQ(rig.ammoText->text, "25/90");
}

TEST_F(SwitchingTest, SwitchEndsABurstAndItsPauseRunsWhenBackInHand) {
  Build([](PlayerRig& r) {
    r.AddWeapon("BurstRifle", [](PlayerWeapon& w) {
      w.burst = true;
      w.burstAmount = 3;
      w.burstRate = 0.5f;
      w.fireRate = 0.1f;
    });
  });
  PlayerWeapon& burst = *rig.weapons.back();
  rig.shoot->SwitchWeapon(burst.weaponId);
  // Both timers are cleared after the switch so that the first round of the burst leaves at once,
  // taking the magazine from 30 to 29.
  burst.fireRate = 0;
  burst.burstRate = 0;
  rig.shoot->AttemptShoot();
  EXPECT_EQ(burst.ammoInMag, 29);
  rig.shoot->SwitchWeapon(1);
  // Half a second with the rifle would use up the whole 0.5 s pause if it ran while the weapon was
  // away. Back in hand it still blocks fire at 0.4 s and has ended by 0.6 s.
  world.StepSeconds(0.5);
  EXPECT_EQ(burst.ammoInMag, 29);
  EXPECT_EQ(burst.burstAmount, 3);
  rig.shoot->SwitchWeapon(burst.weaponId);
  rig.shoot->shooting = true;
  world.StepSeconds(0.4);
  EXPECT_EQ(burst.ammoInMag, 29);  // still waiting out the pause
  world.StepSeconds(0.2);
  EXPECT_LT(burst.ammoInMag, 29);
}

// The refused switch changes neither the weapon nor its model, and repeating the same id adds no
// second log line.
TEST_F(SwitchingTest, UnknownWeaponIdKeepsTheWeaponInHand) {
  Build();
  rig.shoot->SwitchWeapon(1);
  log::LogCapture capture;
  rig.shoot->SwitchWeapon(42);
  rig.shoot->SwitchWeapon(42);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].text,
            "content error: Player: PlayerShoot.weapons: has no definition for weapon id 42");
  EXPECT_EQ(rig.shoot->currentWeapon.get(), rifle);
  EXPECT_TRUE(rifle->weaponModels[0]->activeSelf());
}

TEST_F(SwitchingTest, WorldPickupDropsTheReplacedWeapon) {
  Build([](PlayerRig& r) {
    r.shoot->weaponPickupPrefab = TemplateRef::FromBuilder("Dropped", [](SceneObject& root) {
      auto& pickup = root.AddComponent<WeaponPickup>();
      pickup.weaponID = 1;
      for (int i = 1; i <= 4; ++i) {
        pickup.weapons.push_back(
            &root.scene().CreateDormantObject("Model" + std::to_string(i), &root.transform));
      }
      root.AddComponent<Rigidbody>().useGravity = false;
    });
  });
  // The replaced weapon is 4, unlike both the offered 2 and the template's preset 1, so the
  // dropped pickup shows the right model only if its id was really passed on.
  rig.shoot->equippedWeapons[2] = 4;
  PlacePickup(2, 2);
  world.Step(2);
  EXPECT_EQ(rig.player->weaponToPickup, 2);
  EXPECT_EQ(rig.player->weaponTypeToPickup, 2);
  EXPECT_TRUE(rig.pickupButton->object().activeSelf());

  // The button goes away at once, while the new loadout, the drop and the removal of the old
  // pickup are read after one more step.
  rig.shoot->PickupWeapon();
  EXPECT_FALSE(rig.pickupButton->object().activeSelf());
  world.Step();
  EXPECT_EQ(rig.shoot->equippedWeapons[2], 2);
  EXPECT_EQ(rig.shoot->currentWeaponSlot, 2);
  EXPECT_EQ(rig.shoot->currentWeapon.get(), pistol);
  EXPECT_TRUE(rig.switchButton->activeSelf());
  SceneObject* dropped = world.scene().Find("Dropped");
  ASSERT_NE(dropped, nullptr);
  auto* shown = dropped->GetComponent<WeaponPickup>();
  EXPECT_EQ(shown->weaponID, 4);
  EXPECT_EQ(shown->weaponType, 2);
  EXPECT_TRUE(shown->weapons[3]->activeSelf());
  EXPECT_FALSE(shown->weapons[1]->activeSelf());
  EXPECT_EQ(world.scene().Find("Pickup"), nullptr);
}

TEST_F(SwitchingTest, PickupIntoAnEmptySlotDropsNothing) {
  Build([](PlayerRig& r) {
    // A prefab is supplied so that a missing "Dropped" object can only come from the empty slot.
    r.shoot->weaponPickupPrefab = TemplateRef::FromBuilder("Dropped", [](SceneObject&) {});
  });
  rig.shoot->equippedWeapons[1] = 0;
  PlacePickup(4, 1);
  world.Step(2);
  rig.shoot->PickupWeapon();
  world.Step();
  EXPECT_EQ(world.scene().Find("Dropped"), nullptr);
  EXPECT_EQ(rig.shoot->equippedWeapons[1], 4);
}

// A minimal objective step whose follow-up object the test chooses directly.
class FakeStep : public ObjectiveStep {
 public:
  Ref<SceneObject> next;
  SceneObject* nextEventObject() const override { return next.get(); }
};

TEST_F(SwitchingTest, ScriptedOfferSurvivesLookingAroundAndAdvancesTheChain) {
  Build([](PlayerRig& r) {
    r.shoot->weaponPickupPrefab = TemplateRef::FromBuilder("Dropped", [](SceneObject&) {});
  });
  SceneObject& event = world.Create("Event");
  SceneObject& next = world.Create("NextEvent");
  next.SetActive(false);
  event.AddComponent<FakeStep>().next = &next;
  // The offer is written straight into the player's fields and no pickup object exists.
  // eventPickup has to keep the button up through five frames in which the view finds nothing.
  rig.player->lastEvent = &event;
  rig.player->eventPickup = true;
  rig.player->weaponToPickup = 4;
  rig.player->weaponTypeToPickup = 1;
  rig.pickupButton->object().SetActive(true);
  world.Step(5);
  EXPECT_TRUE(rig.pickupButton->object().activeSelf());
  rig.shoot->PickupWeapon();
  world.Step();
  EXPECT_EQ(rig.shoot->equippedWeapons[1], 4);
  // Slot 1 held the rifle, yet a scripted exchange drops nothing. It hands over to the next event
  // and switches the current one off.
  EXPECT_EQ(world.scene().Find("Dropped"), nullptr);
  EXPECT_TRUE(next.activeSelf());
  EXPECT_FALSE(event.activeSelf());
}

TEST_F(SwitchingTest, MedkitUseTakesThreeSecondsThenRegenerates) {
  Build();
  rig.shoot->SwitchWeapon(1);
  rig.shoot->totalHealthItems = 1;
  rig.player->health = 40;
  rig.shoot->Heal();
  EXPECT_TRUE(rig.shoot->healing);
  // The hands are emptied for the duration of the use, and the rifle returns when it ends.
  EXPECT_EQ(rig.shoot->currentWeapon.get(), rig.weapons[0]);
  EXPECT_TRUE(rig.body->healing);
  EXPECT_TRUE(rig.heal->GetBool("StartHeal"));
  world.StepSeconds(2.9);
  EXPECT_EQ(rig.player->health, 40);
  world.StepSeconds(0.2);
  EXPECT_EQ(rig.shoot->currentWeapon.get(), rifle);
  EXPECT_FALSE(rig.heal->GetBool("StartHeal"));
  EXPECT_FALSE(rig.body->healing);
  // The medkit is spent at the end of the use, not when Heal is called.
  EXPECT_EQ(rig.shoot->totalHealthItems, 0);
  EXPECT_EQ(rig.medkitText->text, "0");
  // By now 4.1 s have passed, 1.1 s of them regenerating: 40 + 22 = 62.
  world.StepSeconds(1.0);
  EXPECT_NEAR(rig.player->health, 62, 2);  // 20 per second from the end of the 3 s
  rig.shoot->totalHealthItems = 1;
  rig.shoot->Heal();  // the regeneration still runs: no second medkit
  EXPECT_EQ(rig.shoot->totalHealthItems, 1);
  // The remaining 38 points need about 1.9 s, so 3 s reaches the cap of 100.
  world.StepSeconds(3);
  EXPECT_EQ(rig.player->health, 100);
  EXPECT_FALSE(rig.shoot->healing);
}

TEST_F(SwitchingTest, HealDoesNothingAtFullHealthOrWithoutAMedkit) {
  Build();
  rig.shoot->totalHealthItems = 1;
  rig.shoot->Heal();
  EXPECT_FALSE(rig.shoot->healing);
  rig.player->health = 50;
  rig.shoot->totalHealthItems = 0;
  rig.shoot->Heal();
  EXPECT_FALSE(rig.shoot->healing);
}

TEST_F(SwitchingTest, DyingDuringAMedkitUseKeepsTheMedkit) {
  Build();
  rig.shoot->totalHealthItems = 1;
  rig.player->health = 30;
  rig.shoot->Heal();
  world.StepSeconds(1);
  rig.player->TakeDamage(30);
  // The wait runs past the point at which the use would have finished, so a use that survived the
  // death would have spent the medkit.
  world.StepSeconds(3);
  EXPECT_TRUE(rig.player->dead);
  EXPECT_EQ(rig.shoot->totalHealthItems, 1);
  EXPECT_FALSE(rig.body->healing);  // no heal-speed body after a second life
}

TEST_F(SwitchingTest, MedkitPickupCountsAndRemovesIt) {
  Build();
  SceneObject& medkit = world.Create("Medkit");
  medkit.SetTag("MedKitPickup");
  medkit.SetLayer(12);
  medkit.transform.SetPosition(rig.shootStart->position() + Vector3{0, 0, 0.5f});
  medkit.AddComponent<SphereCollider>().radius = 0.2f;
  world.Step(2);
  EXPECT_TRUE(rig.medkitButton->activeSelf());
  rig.shoot->PickupMedkit();
  world.Step(2);
  EXPECT_EQ(rig.shoot->totalHealthItems, 1);
  EXPECT_EQ(rig.medkitText->text, "1");
  EXPECT_EQ(world.scene().Find("Medkit"), nullptr);
  EXPECT_FALSE(rig.medkitButton->activeSelf());
}

TEST_F(SwitchingTest, ScriptedLevelStartsEmptyHandedWhateverTheLoadout) {
  Build([](PlayerRig& r) { r.shoot->levelPlayer = true; });
  EXPECT_FALSE(rig.switchButton->activeSelf());
  EXPECT_FALSE(rig.shootButton->activeSelf());
  rig.shoot->SwitchWeapon(1);  // the stored loadout, applied on creation
  // The start routine runs in this first step and overrides the switch made just before it,
  // clearing all four slots.
  world.Step();
  EXPECT_EQ(rig.shoot->equippedWeapons, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(rig.shoot->currentWeaponSlot, 3);
  EXPECT_EQ(rig.shoot->currentWeapon.get(), rig.weapons[0]);
}

TEST_F(SwitchingTest, TutorialStartsEmptyHandedAtHalfHealthWithWeaponTenInSlotTwo) {
  Build([](PlayerRig& r) { r.shoot->tutorialPlayer = true; });
  world.Step();
  // Id 10 is only stored in the slot; this rig's table ends at 4 and nothing here equips it.
  EXPECT_EQ(rig.shoot->equippedWeapons, (std::vector<int>{0, 0, 10, 0}));
  EXPECT_EQ(rig.shoot->currentWeaponSlot, 3);
  EXPECT_EQ(rig.player->health, 50);
  EXPECT_EQ(rig.healthText->text, "50");
  EXPECT_FLOAT_EQ(rig.healthBar->fillAmount, 0.5f);
  EXPECT_TRUE(rig.shoot->firstReload);
}

}  // namespace
}  // namespace rw
