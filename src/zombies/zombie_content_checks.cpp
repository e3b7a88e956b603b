/*
 * Reports zombie lists that are empty or too short for the code that indexes them, without
 * changing the zombie.
 */
#include <string>

#include "platform/schema.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

constexpr std::size_t kPainSounds = 4;

}  // namespace

// The tests are independent, so one zombie can yield several findings.
void Zombie::CheckContent(const Zombie& zombie, ContentFindings& findings) {
  if (zombie.zombieModels.empty()) {
    findings.Report(zombie, "zombieModels", "is empty; it needs one model");
  }
  if (zombie.speedProbability.empty()) {
    findings.Report(zombie, "speedProbability", "is empty; entry 0 is the chance of walking");
  }
  if (zombie.zombieDeathSounds.size() < kPainSounds) {
    findings.Report(
        zombie, "zombieDeathSounds",
        "holds " + std::to_string(zombie.zombieDeathSounds.size()) + " clips; it needs 4");
  }
  // Only a shortage matters, since colliders are looked up by body index: three colliders for five
  // bodies are reported, six are not.
  if (zombie.ragdollColliders.size() < zombie.ragdollRbs.size()) {
    findings.Report(zombie, "ragdollColliders",
                    "holds " + std::to_string(zombie.ragdollColliders.size()) +
                        " entries; ragdollRbs holds " + std::to_string(zombie.ragdollRbs.size()));
  }
}

}  // namespace rw
