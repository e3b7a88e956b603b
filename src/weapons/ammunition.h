#pragma once

// Magazine and reserve bookkeeping shared by every weapon: one reserve pool, a magazine per
// weapon.

#include <string>

namespace rw {

/// A reload starts only when none runs, the magazine is not exactly full and the reserve
/// holds rounds (also with infinite ammunition).
bool ReloadPossible(bool reloading, int ammoInMag, int magazineSize, int totalAmmo);

struct Magazine {
  int ammoInMag = 0;
  int totalAmmo = 0;  ///< the shared reserve
  friend bool operator==(const Magazine&, const Magazine&) = default;
};

/// The magazine after a whole-magazine reload. With infinite ammunition the magazine is
/// filled and the reserve stays; otherwise the reserve pays for the missing rounds, or
/// goes in whole when it and the magazine together do not exceed one magazine.
Magazine RefillMagazine(Magazine before, int magazineSize, bool infiniteAmmo);

/// "12/90", or "12" alone with infinite ammunition.
std::string AmmoText(int ammoInMag, int totalAmmo, bool infiniteAmmo);

}  // namespace rw
