#include "weapons/ammunition.h"

namespace rw {

bool ReloadPossible(bool reloading, int ammoInMag, int magazineSize, int totalAmmo) {
  return !reloading && ammoInMag != magazineSize && totalAmmo > 0;
}

Magazine RefillMagazine(Magazine before, int magazineSize, bool infiniteAmmo) {
  Magazine after = before;
  if (infiniteAmmo) {
    after.ammoInMag = magazineSize;
  } else if (before.totalAmmo + before.ammoInMag > magazineSize) {
    after.totalAmmo -= magazineSize - before.ammoInMag;
    after.ammoInMag = magazineSize;
  } else {
    after.ammoInMag += before.totalAmmo;
    after.totalAmmo = 0;
  }
  return after;
}

std::string AmmoText(int ammoInMag, int totalAmmo, bool infiniteAmmo) {
  if (infiniteAmmo) return std::to_string(ammoInMag);
  return std::to_string(ammoInMag) + "/" + std::to_string(totalAmmo);
}

}  // namespace rw
