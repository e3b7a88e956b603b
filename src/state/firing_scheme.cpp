/*
 * Turns a stored integer into firing flags; unmatched values get the struct's all-false defaults.
 */
#include "state/firing_scheme.h"

namespace rw {

FiringScheme FiringSchemeFor(int storedAutomaticShoot) {
  switch (storedAutomaticShoot) {
    case 1:
      return {true, false, true};
    case 2:
      return {false, true, false};
    default:
      return {};
  }
}

}  // namespace rw
