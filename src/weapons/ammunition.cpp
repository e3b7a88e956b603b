/*
 * Holds the reload arithmetic as plain functions on passed-in counts, with no state of their own.
 */
#include "weapons/ammunition.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace rw {

bool ReloadPossible(bool reloading, int ammoInMag, int magazineSize, int totalAmmo) {
  // An overfull magazine counts as reloadable too, since only an exact match is refused.
  return !reloading && ammoInMag != magazineSize && totalAmmo > 0;
}

Magazine RefillMagazine(Magazine before, int magazineSize, bool infiniteAmmo) {
  Magazine after = before;
  // Counted wide: a magazine or reserve near the int limit must not wrap the sums.
  const std::int64_t inMag = before.ammoInMag, reserve = before.totalAmmo;
  if (infiniteAmmo) {
    after.ammoInMag = magazineSize;
  } else if (reserve + inMag > magazineSize) {
    // With 5 of 12 rounds loaded and 90 in reserve, 7 are paid and 83 remain. An overfull 15 of 12
    // gives 3 back, which is why the sum needs an upper cap.
    after.totalAmmo = static_cast<int>(
        std::min<std::int64_t>(reserve - (magazineSize - inMag), std::numeric_limits<int>::max()));
    after.ammoInMag = magazineSize;
  } else {
    after.ammoInMag = static_cast<int>(inMag + reserve);
    after.totalAmmo = 0;
  }
  return after;
}

std::string AmmoText(int ammoInMag, int totalAmmo, bool infiniteAmmo) {
  if (infiniteAmmo) return std::to_string(ammoInMag);
  return std::to_string(ammoInMag) + "/" + std::to_string(totalAmmo);
}

}  // namespace rw
