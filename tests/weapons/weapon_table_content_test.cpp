/*
 * Holds the shipped weapon, pickup and menu templates against one expected table of ids, files and
 * slots. Each test loads templates through the fixture's library and places copies in its world,
 * then compares fields, visible models or mesh geometry. The geometry tests reduce a model to
 * parts placed relative to its root, so that the same weapon can be compared in the hands, on the
 * pickup and on the turntable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/game_components.h"
#include "platform/content.h"
#include "platform/rendering.h"
#include "support/world.h"
#include "weapons/player_weapon.h"
#include "weapons/weapon_pickup.h"

namespace rw {
namespace {

// The id is both the weaponId expected in the file and, less one, the index of the weapon's model
// on the pickup.
struct Entry {
  int id;
  const char* file;
  int slot;  // 1 primary, 2 secondary, 3 melee
};

// The shipped weapon table: ids 1 to 13, the empty hands at 0.
constexpr Entry kTable[] = {
    {1, "smg", 1},           {2, "pistol", 2},
    {3, "knife", 3},         {4, "pump_shotgun", 1},
    {5, "assault_rifle", 1}, {6, "burst_rifle", 1},
    {7, "revolver", 2},      {8, "marksman_rifle", 1},
    {9, "machete", 3},       {10, "compact_pistol", 2},
    {11, "baseball_bat", 3}, {12, "machine_pistol", 2},
    {13, "fire_axe", 3},
};

class WeaponTableContentTest : public ::testing::Test {
 protected:
  WeaponTableContentTest() : library(Registry()) {}

  // Built once on first use and shared by the tests, so it outlives every library that refers to
  // it.
  static const ComponentRegistry& Registry() {
    static const ComponentRegistry registry = [] {
      ComponentRegistry r;
      RegisterGameComponents(r);
      return r;
    }();
    return registry;
  }

  // Each call places another copy in the world, which keeps it until the test ends. Failures use
  // EXPECT because gtest's ASSERT macros cannot return from a function that yields a value.
  PlayerWeapon& Load(const std::string& path) {
    auto loaded = library.LoadTemplate(path);
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().message);
    SceneObject* copy = Instantiate(world.scene(), loaded.value());
    return *copy->GetComponent<PlayerWeapon>();
  }

  // Declared before the world, so the copies in the scene are destroyed while the library they
  // came from still exists.
  ContentLibrary library;
  testing::World world;
};

TEST_F(WeaponTableContentTest, EveryWeaponLoadsWithItsIdAndAWorkingMagazine) {
  // A set drops equal values: at least 10 different paces among 13 weapons means a few may share
  // one.
  std::set<float> fireRates;
  for (const Entry& entry : kTable) {
    PlayerWeapon& weapon = Load(std::string("weapons/") + entry.file);
    EXPECT_EQ(weapon.weaponId, entry.id) << entry.file;
    EXPECT_GT(weapon.magazineSize, 0) << entry.file;
    EXPECT_EQ(weapon.ammoInMag, weapon.magazineSize) << entry.file;
    EXPECT_EQ(weapon.meleeWeapon, entry.slot == 3) << entry.file;
    EXPECT_FALSE(weapon.weaponModels.empty()) << entry.file;
    EXPECT_TRUE(weapon.bloodEffect) << entry.file;
    EXPECT_NE(weapon.shootSoundEffect, nullptr) << entry.file;
    EXPECT_NE(weapon.equipSoundEffect, nullptr) << entry.file;
    EXPECT_NE(weapon.aimWeaponSwayAmount, 0) << entry.file;
    if (weapon.meleeWeapon) {
      EXPECT_TRUE(weapon.colliderDamage) << entry.file;
    } else {
      // Trails start at the muzzle flash, and a view kick of 1.5 degrees or less never moves.
      EXPECT_TRUE(weapon.muzzleFlash) << entry.file;
      EXPECT_GT(weapon.headRecoilAmount, 1.5f) << entry.file;
      EXPECT_NE(weapon.reloadSoundEffect, nullptr) << entry.file;
    }
    fireRates.insert(weapon.fireRateSet);
  }
  EXPECT_GE(fireRates.size(), 10u);  // each weapon paces differently
}

TEST_F(WeaponTableContentTest, TheNamedIdsAreWhatTheGameExpects) {
  EXPECT_FALSE(Load("weapons/assault_rifle").burst);
  EXPECT_EQ(Load("weapons/assault_rifle").weaponId, 5);
  PlayerWeapon& burst = Load("weapons/burst_rifle");
  EXPECT_TRUE(burst.burst);
  EXPECT_EQ(burst.burstAmountSet, 3);
  PlayerWeapon& shotgun = Load("weapons/pump_shotgun");
  EXPECT_GT(shotgun.bulletsPerShot, 1);
  // The empty hands are the one definition meant to have no magazine, which is why they are not in
  // the table above.
  EXPECT_EQ(Load("weapons/empty_hands").magazineSize, 0);
}

TEST_F(WeaponTableContentTest, PickupHoldsOneModelPerWeaponId) {
  auto loaded = library.LoadTemplate("pickups/weapon_pickup");
  ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  SceneObject* copy = Instantiate(world.scene(), loaded.value());
  auto& pickup = *copy->GetComponent<WeaponPickup>();
  ASSERT_EQ(pickup.weapons.size(), std::size(kTable));
  // One pickup is reused for all ids, so each refresh must also hide the model shown before. For
  // id 4 only index 3 may be active.
  for (const Entry& entry : kTable) {
    pickup.weaponID = entry.id;
    pickup.RefreshGraphics();
    for (std::size_t i = 0; i < pickup.weapons.size(); ++i) {
      EXPECT_EQ(pickup.weapons[i]->activeSelf(), int(i) == entry.id - 1);
    }
  }
  for (const char* path :
       {"pickups/medkit", "effects/blood", "effects/impact", "effects/bullet_trail"}) {
    auto effect = library.LoadTemplate(path);
    EXPECT_TRUE(effect.ok()) << path << ": " << (effect.ok() ? "" : effect.error().message);
  }
}

// The drawn parts under `model`: name and mesh, and their place relative to `model`.
struct Part {
  std::string label;
  Matrix4 place;
};

std::vector<Part> PartsOf(const SceneObject& model) {
  std::vector<Part> parts;
  // Multiplying by the inverse of the model's own transform cancels where it stands, leaving just
  // the arrangement of its parts.
  const Matrix4 toModel = model.transform.worldToLocal();
  // Inactive children are included, since a pickup keeps the models it is not showing switched
  // off.
  for (const MeshFilter* filter : model.GetComponentsInChildren<MeshFilter>(true)) {
    parts.push_back({filter->object().name + " " + (filter->mesh ? filter->mesh->name : "none"),
                     toModel * filter->transform().localToWorld()});
  }
  return parts;
}

// Parts are matched by index, so their order in the hierarchy counts as well. The size check
// returns early to keep the indexing in range.
void ExpectSameParts(const std::vector<Part>& seen, const std::vector<Part>& expected) {
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].label, expected[i].label);
    // The four columns are the three axes and the translation, so rotation, scale and position are
    // all compared.
    for (int column = 0; column < 4; ++column) {
      EXPECT_NEAR(glm::distance(seen[i].place[column], expected[i].place[column]), 0, 1e-4)
          << expected[i].label;
    }
  }
}

// Looks at direct children only and returns the first match, or null if there is none.
SceneObject* ChildNamed(SceneObject& parent, std::string_view name) {
  for (SceneObject* child : parent.transform.children()) {
    if (child->name == name) return child;
  }
  return nullptr;
}

TEST_F(WeaponTableContentTest, EachWeaponHasOneShapeInTheHandsOnItsPickupAndOnTheTurntable) {
  auto pickupTemplate = library.LoadTemplate("pickups/weapon_pickup");
  ASSERT_TRUE(pickupTemplate.ok()) << pickupTemplate.error().message;
  SceneObject& pickup = *Instantiate(world.scene(), pickupTemplate.value());
  for (const Entry& entry : kTable) {
    SCOPED_TRACE(entry.file);
    SceneObject* held = ChildNamed(Load(std::string("weapons/") + entry.file).object(), "Model");
    auto turntableTemplate = library.LoadTemplate(std::string("menus/weapon_models/") + entry.file);
    ASSERT_TRUE(turntableTemplate.ok()) << turntableTemplate.error().message;
    SceneObject* shown =
        ChildNamed(*Instantiate(world.scene(), turntableTemplate.value()), "Model");
    SceneObject* lying = ChildNamed(pickup, "Model" + std::to_string(entry.id));
    ASSERT_TRUE(held && shown && lying);
    const std::vector<Part> parts = PartsOf(*held);
    // Also keeps three empty part lists from passing as equal.
    EXPECT_GE(parts.size(), 4u) << "a weapon is more than a few boxes";
    ExpectSameParts(PartsOf(*shown), parts);
    ExpectSameParts(PartsOf(*lying), parts);
  }
}

// The flash and the trails start where the barrel ends: at the front of the model, inside
// the outline of its muzzle.
TEST_F(WeaponTableContentTest, FirearmsFlashAtTheEndOfTheirBarrel) {
  int firearms = 0;
  for (const Entry& entry : kTable) {
    SCOPED_TRACE(entry.file);
    PlayerWeapon& weapon = Load(std::string("weapons/") + entry.file);
    if (!weapon.muzzleFlash) continue;
    ++firearms;
    const Vector3 flash = weapon.muzzleFlash->transform().position();
    std::vector<Vector3> points;
    for (const MeshFilter* filter : weapon.object().GetComponentsInChildren<MeshFilter>(true)) {
      for (const MeshVertex& vertex : filter->mesh->vertices) {
        points.push_back(Vector3(filter->transform().localToWorld() * Vector4(vertex.position, 1)));
      }
    }
    ASSERT_FALSE(points.empty());
    // The barrel points along +z, so the largest z among all vertices is the front of the weapon.
    float front = -1e9f;
    for (Vector3 point : points) front = std::max(front, point.z);
    Vector3 muzzleMin(1e9f), muzzleMax(-1e9f);
    for (Vector3 point : points) {
      // Only vertices within 0.01 of the front outline the muzzle: with a front at 0.60, those
      // from 0.59 on. The foremost point always qualifies, so the bounds are always set.
      if (point.z < front - 0.01f) continue;
      muzzleMin = glm::min(muzzleMin, point);
      muzzleMax = glm::max(muzzleMax, point);
    }
    // The flash may sit from 0.005 behind the front to 0.02 ahead of it, and 0.003 outside the
    // outline sideways or in height.
    EXPECT_GE(flash.z, front - 0.005f);
    EXPECT_LE(flash.z, front + 0.02f) << "the flash floats ahead of the barrel";
    EXPECT_GE(flash.x, muzzleMin.x - 0.003f);
    EXPECT_LE(flash.x, muzzleMax.x + 0.003f);
    EXPECT_GE(flash.y, muzzleMin.y - 0.003f);
    EXPECT_LE(flash.y, muzzleMax.y + 0.003f) << "the flash is off the barrel's line";
  }
  // Thirteen weapons less the four melee ones. The count catches a firearm that lost its flash and
  // was skipped above.
  EXPECT_EQ(firearms, 9);
}

}  // namespace
}  // namespace rw
