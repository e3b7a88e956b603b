/*
 * Chooses the attack number and its push direction; the caller owns the sequence position and
 * passes it by reference.
 */
#include "weapons/melee_attacks.h"

namespace rw {
namespace {

// Start 0 and variation 3 cycle through 0, 1, 2, 0: variation is an excluded end, not a count from
// start.
void Advance(int& lastAttack, int start, int variation) {
  lastAttack += 1;
  if (lastAttack >= variation) lastAttack = start;
}

}  // namespace

int NextMeleeAttack(bool sequential, int& lastAttack, int start, int variation, bool running,
                    Random& random) {
  int attack;
  if (sequential) {
    // Lifts a position below the first allowed attack up to it.
    if (lastAttack < start) lastAttack = start;
    attack = lastAttack;
    Advance(lastAttack, start, variation);
  } else {
    attack = random.Range(start, variation);
  }
  if (running) Advance(lastAttack, start, variation);
  return attack;
}

Vector3 MeleePushDirection(int attack, bool running, Vector3 previous) {
  if (running) return {0, 1, 1};
  switch (attack) {
    case 0:
      return {0, 0, 1};
    case 1:
      return {1, 0, 1};
    case 2:
      return {-1, 0, 1};
    default:
      return previous;
  }
}

}  // namespace rw
