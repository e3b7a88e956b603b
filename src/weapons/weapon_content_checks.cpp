/*
 * Both checks look through configured weapon data and add a finding for each mistake, changing
 * nothing in the component. Weapon ids are read in two ways: PlayerShoot uses an id directly as an
 * index into its weapons, while a pickup counts from 1.
 */
#include <string>

#include "platform/schema.h"
#include "weapons/player_shoot.h"
#include "weapons/weapon_pickup.h"

namespace rw {
namespace {

constexpr std::size_t kSlots = 4;  // empty hands, primary, secondary, melee

}  // namespace

void PlayerShoot::CheckContent(const PlayerShoot& shoot, ContentFindings& findings) {
  if (shoot.equippedWeapons.size() < kSlots) {
    findings.Report(shoot, "equippedWeapons",
                    "holds " + std::to_string(shoot.equippedWeapons.size()) +
                        " slots; it needs 4 (empty hands, primary, secondary, melee)");
  }
  const int table = static_cast<int>(shoot.weapons.size());
  // Slots that exist are checked even when the list is too short, so one pass can report both
  // faults. An id passes when it lies inside the table and its entry is set.
  for (std::size_t slot = 0; slot < shoot.equippedWeapons.size(); ++slot) {
    const int id = shoot.equippedWeapons[slot];
    if (id < 0 || id >= table || !shoot.weapons[id]) {
      findings.Report(shoot, "equippedWeapons",
                      "slot " + std::to_string(slot) + " holds weapon id " + std::to_string(id) +
                          ", which PlayerShoot.weapons does not define");
    }
  }
}

void WeaponPickup::CheckContent(const WeaponPickup& pickup, ContentFindings& findings) {
  const int models = static_cast<int>(pickup.weapons.size());
  // With three models, ids 1 to 3 pass while 0 and 4 are reported; with none, every id is.
  if (pickup.weaponID < 1 || pickup.weaponID > models) {
    findings.Report(pickup, "weaponID",
                    "weapon id " + std::to_string(pickup.weaponID) + " has no model in weapons (" +
                        std::to_string(models) + " entries, for ids 1 to " +
                        std::to_string(models) + ")");
  }
}

}  // namespace rw
