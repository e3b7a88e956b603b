#include "state/player_initilization.h"

#include "platform/input.h"
#include "platform/preferences.h"
#include "platform/rendering.h"
#include "player/player.h"
#include "state/developer_tools.h"
#include "state/firing_scheme.h"
#include "state/graphics_quality.h"
#include "state/preference_keys.h"
#include "state/stored_progress.h"
#include "weapons/first_person_body.h"
#include "weapons/player_shoot.h"

namespace rw {
namespace {

void ApplyFiringScheme(const FiringScheme& scheme, PlayerShoot& shooter, const Player* player) {
  shooter.automaticShoot = scheme.automaticShoot;
  shooter.semiAutomaticShoot = scheme.semiAutomaticShoot;
  SceneObject* fireJoystick = player ? player->shootJoystick.get() : nullptr;
  if (!fireJoystick) return;
  if (scheme.hideFireJoystick) {
    fireJoystick->SetActive(false);
  } else if (!shooter.levelPlayer && !shooter.tutorialPlayer) {
    // Scripted levels and the tutorial show the fire joystick when their story allows.
    fireJoystick->SetActive(true);
  }
}

}  // namespace

void PlayerInitilization::OnCreate() {
  SceneObject* playerObject = scene().FindWithTag(kPlayerTag);
  if (SceneObject* found = scene().FindWithTag(kLightsTag)) lights = Ref<SceneObject>(found);

  PreferenceStore* store = PreferenceStore::Of(scene());
  PlayerShoot* shooter = playerObject ? playerObject->GetComponent<PlayerShoot>() : nullptr;
  if (store && playerObject) {
    if (FirstPersonBody* body = playerObject->GetComponent<FirstPersonBody>()) {
      body->SetLookSensitivity(store->GetFloat(keys::kLookSensitivity));
    }
    if (shooter) {
      shooter->SetEquippedWeapon(1, store->GetInt(keys::kPrimaryWeapon));
      shooter->SetEquippedWeapon(2, store->GetInt(keys::kSecondaryWeapon));
      shooter->SetEquippedWeapon(3, store->GetInt(keys::kMeleeWeapon));
      ApplyFiringScheme(FiringSchemeFor(store->GetInt(keys::kAutomaticShoot)), *shooter,
                        playerObject->GetComponent<Player>());
    }
  }
  if (shooter) {
    if (!shooter->levelPlayer) shooter->SwitchWeapon(shooter->EquippedWeapon(1));
    shooter->UpdateAmmo();
  }
  if (!store) return;
  if (shooter) shooter->aimSensitivityMultiplier = store->GetFloat(keys::kAimSensitivity);
  Renderer::Of(scene()).quality.targetFrameRate = store->GetInt(keys::kTargetFps);
  SetGraphicsQuality(store->GetInt(keys::kGraphicsQuality));
}

void PlayerInitilization::FrameTick() {
  if (!DeveloperTools::Of(scene())) return;
  const Input* input = Input::Of(scene());
  PreferenceStore* store = PreferenceStore::Of(scene());
  if (input && store && input->GetKey(Key::J)) ClearStoredProgress(*store);
}

void PlayerInitilization::SetGraphicsQuality(int graphicsQuality) {
  ApplyGraphicsQuality(graphicsQuality, Profile(), Renderer::Of(scene()).quality, lights.get());
  if (PreferenceStore* store = PreferenceStore::Of(scene())) {
    store->SetInt(keys::kGraphicsQuality, graphicsQuality);
  }
}

PostProcessProfile* PlayerInitilization::Profile() const {
  if (postProccessing) return postProccessing.get();
  const Camera* camera = Camera::main(scene());
  return camera ? camera->postProcessProfile.get() : nullptr;
}

}  // namespace rw
