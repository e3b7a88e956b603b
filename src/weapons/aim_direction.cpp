/*
 * Looks up the chest bone once at creation and overwrites its world pose on each late tick, doing
 * nothing while bone or target is absent.
 */
#include "weapons/aim_direction.h"

#include "platform/animation.h"

namespace rw {

void AimDirection::OnCreate() {
  if (playerAnimator) chest = playerAnimator->GetBoneTransform(HumanBone::Chest);
}

void AimDirection::LateTick() {
  Transform* bone = chest.get();
  const Transform* target = lookTarget.get();
  if (!bone || !target) return;
  bone->SetRotation(target->rotation() * Euler(offset));
  bone->SetPosition(target->position());
}

}  // namespace rw
