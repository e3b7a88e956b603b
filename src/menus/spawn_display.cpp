/*
 * Keeps at most one weapon model in the scene, created on enabling and removed on disabling.
 */
#include "menus/spawn_display.h"

namespace rw {

void SpawnDisplay::OnEnable() {
  if (displayInstance) return;
  // A zero vector gives no direction to look along, so +Z stands in.
  const Vector3 direction = glm::length(displayRotation) > 0 ? displayRotation : Vector3(0, 0, 1);
  displayInstance =
      Ref<SceneObject>(Instantiate(scene(), displayObject, displayPosition, LookRotation(direction),
                                   spawnedWeaponDisplays.get()));
}

void SpawnDisplay::OnDisable() {
  if (SceneObject* model = displayInstance.get()) scene().Remove(*model);
  // Cleared so that the next OnEnable creates a model again.
  displayInstance = Ref<SceneObject>();
}

}  // namespace rw
