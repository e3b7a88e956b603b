/*
 * Gives the Zombie component its names in content. RegisterZombieComponents puts the type in the
 * registry under the string "Zombie", and Describe pairs a string with each field and method that
 * can then be reached by name. Nothing here sets a value or runs zombie logic.
 */
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/schema.h"
#include "zombies/zombie.h"
#include "zombies/zombie_components.h"

namespace rw {

// The strings are what authored files spell, so they must change together with the content. That
// holds for odd spellings too, such as "angryThreshhold". A member left out of this list has no
// name in the schema.
void Zombie::Describe(Schema<Zombie>& s) {
  s.Field("health", &Zombie::health);
  s.Field("zombieModels", &Zombie::zombieModels);
  s.Field("angryThreshhold", &Zombie::angryThreshhold);
  s.Field("angry", &Zombie::angry);
  s.Field("attackTime", &Zombie::attackTime);
  s.Field("attackDelayTime", &Zombie::attackDelayTime);
  s.Field("viewAngle", &Zombie::viewAngle);
  s.Field("viewDistance", &Zombie::viewDistance);
  s.Field("attackDistance", &Zombie::attackDistance);
  s.Field("attackAngle", &Zombie::attackAngle);
  s.Field("attackDamage", &Zombie::attackDamage);
  s.Field("stunTime", &Zombie::stunTime);
  s.Field("zombieHead", &Zombie::zombieHead);
  s.Field("agent", &Zombie::agent);
  s.Field("zombieAnimator", &Zombie::zombieAnimator);
  s.Field("zombieCollider", &Zombie::zombieCollider);
  s.Field("ragdollRbs", &Zombie::ragdollRbs);
  s.Field("ragdollColliders", &Zombie::ragdollColliders);
  s.Field("shootDetectorCollider", &Zombie::shootDetectorCollider);
  s.Field("useRootMotion", &Zombie::useRootMotion);
  s.Field("maxWanderDistance", &Zombie::maxWanderDistance);
  s.Field("speedProbability", &Zombie::speedProbability);
  s.Field("canReStun", &Zombie::canReStun);
  s.Field("zombieAudio", &Zombie::zombieAudio);
  s.Field("zombieDeathSounds", &Zombie::zombieDeathSounds);
  s.Field("enableOnDeath", &Zombie::enableOnDeath);
  s.Field("enableObject", &Zombie::enableObject);
  s.Field("eyeDeathMaterial", &Zombie::eyeDeathMaterial);
  // Of the methods, only these two are bound by name.
  s.Method("PlayerDetected", &Zombie::PlayerDetected);
  s.Method("Die", &Zombie::Die);
}

void RegisterZombieComponents(ComponentRegistry& registry) {
  // This string is what an object's "type" entry must match exactly.
  registry.Add<Zombie>("Zombie");
}

}  // namespace rw
