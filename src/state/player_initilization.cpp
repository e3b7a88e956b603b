#include "state/player_initilization.h"

#include <cmath>
#include <string>

#include "platform/input.h"
#include "platform/log.h"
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

// The engine's frame-rate cap is meant for what a screen can show; below this a level
// cannot be played, above it the cap means nothing.
constexpr int kLowestTargetFps = 10;
constexpr int kHighestTargetFps = 1000;

void ReportUnusable(std::string_view key, const std::string& stored, const std::string& reason,
                    const std::string& fallback) {
  log::Error("stored setting \"" + std::string(key) + "\" = " + stored + " " + reason +
             "; playing with " + fallback + " (the store keeps its value)");
}

/// The stored integer, or `fallback` with a log line when `usable` refuses it. Nothing is
/// written: a damaged value is never repeated into the store, and a value meant for another
/// version of the game survives.
template <class Usable>
int StoredInt(const PreferenceStore& store, std::string_view key, int fallback, const char* reason,
              Usable usable) {
  const int stored = store.GetInt(key);
  if (usable(stored)) return stored;
  ReportUnusable(key, std::to_string(stored), reason, std::to_string(fallback));
  return fallback;
}

float StoredSensitivity(const PreferenceStore& store, std::string_view key, float fallback) {
  const float stored = store.GetFloat(key);
  if (std::isfinite(stored)) return stored;
  ReportUnusable(key, std::to_string(stored), "is not a number", std::to_string(fallback));
  return fallback;
}

int StoredWeapon(const PreferenceStore& store, std::string_view key, int fallback,
                 const PlayerShoot& shooter) {
  return StoredInt(store, key, fallback, "is no weapon of this player", [&](int id) {
    // 0 is an empty slot, which the loadout allows.
    return id == 0 ||
           (id > 0 && id < static_cast<int>(shooter.weapons.size()) && shooter.weapons[id]);
  });
}

}  // namespace

void PlayerInitilization::OnCreate() {
  SceneObject* playerObject = scene().FindWithTag(kPlayerTag);
  if (SceneObject* found = scene().FindWithTag(kLightsTag)) lights = Ref<SceneObject>(found);

  PreferenceStore* store = PreferenceStore::Of(scene());
  PlayerShoot* shooter = playerObject ? playerObject->GetComponent<PlayerShoot>() : nullptr;
  if (store && playerObject) {
    if (FirstPersonBody* body = playerObject->GetComponent<FirstPersonBody>()) {
      body->SetLookSensitivity(
          StoredSensitivity(*store, keys::kLookSensitivity, first_run::kLookSensitivity));
    }
    if (shooter) {
      shooter->SetEquippedWeapon(
          1, StoredWeapon(*store, keys::kPrimaryWeapon, first_run::kPrimaryWeapon, *shooter));
      shooter->SetEquippedWeapon(
          2, StoredWeapon(*store, keys::kSecondaryWeapon, first_run::kSecondaryWeapon, *shooter));
      shooter->SetEquippedWeapon(
          3, StoredWeapon(*store, keys::kMeleeWeapon, first_run::kMeleeWeapon, *shooter));
      ApplyFiringScheme(FiringSchemeFor(store->GetInt(keys::kAutomaticShoot)), *shooter,
                        playerObject->GetComponent<Player>());
    }
  }
  if (shooter) {
    if (!shooter->levelPlayer) shooter->SwitchWeapon(shooter->EquippedWeapon(1));
    shooter->UpdateAmmo();
  }
  if (!store) return;
  if (shooter) {
    shooter->aimSensitivityMultiplier =
        StoredSensitivity(*store, keys::kAimSensitivity, first_run::kAimSensitivity);
  }
  Renderer::Of(scene()).quality.targetFrameRate =
      StoredInt(*store, keys::kTargetFps, first_run::kTargetFps, "is no usable frame rate",
                [](int fps) { return fps >= kLowestTargetFps && fps <= kHighestTargetFps; });
  const int quality =
      StoredInt(*store, keys::kGraphicsQuality, first_run::kGraphicsQuality, "is no quality level",
                [](int level) { return FindGraphicsQualityLevel(level).has_value(); });
  ApplyGraphicsQuality(quality, Profile(), Renderer::Of(scene()).quality, lights.get());
}

void PlayerInitilization::FrameTick() {
  if (!DeveloperTools::Of(scene())) return;
  const Input* input = Input::Of(scene());
  PreferenceStore* store = PreferenceStore::Of(scene());
  if (input && store && input->GetKey(Key::J)) ClearStoredProgress(*store);
}

void PlayerInitilization::SetGraphicsQuality(int graphicsQuality) {
  // A level outside the table is neither applied nor stored, where it would spoil the next
  // start-up too.
  if (!ApplyGraphicsQuality(graphicsQuality, Profile(), Renderer::Of(scene()).quality,
                            lights.get())) {
    return;
  }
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
