#include "app/dump.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/preferences.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "player/player.h"
#include "player/wave_counter.h"
#include "state/preference_keys.h"
#include "waves/zombie_spawner_manager.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"

namespace rw {
namespace {

using Json = nlohmann::ordered_json;

std::string PathOf(const SceneObject& object) {
  std::string path = object.name;
  for (const Transform* at = object.transform.parent(); at; at = at->parent()) {
    path = at->object().name + "/" + path;
  }
  return path;
}

void CollectTexts(const SceneObject& object, Json& out) {
  if (!object.activeInHierarchy()) return;
  if (const Text* text = object.GetComponent<Text>();
      text && text->isActiveAndEnabled() && !text->text.empty() && text->color.a > 0) {
    out.push_back({{"path", PathOf(object)}, {"text", text->text}});
  }
  for (const SceneObject* child : object.transform.children()) CollectTexts(*child, out);
}

Json PlayerState(Scene& scene) {
  SceneObject* object = scene.FindWithTag("Player");
  const Player* player = object ? object->GetComponent<Player>() : nullptr;
  if (!player) return nullptr;
  // Where zombies see the player: the body's centre, not the rig's origin at its feet.
  const Vector3 centre = player->BodyCentre();
  Json state = {{"health", player->health},
                {"dead", player->dead},
                {"respawned", player->respawned},
                {"zombiesKilled", player->zombiesKilled},
                {"headShots", player->headShots},
                {"waves", player->waves},
                {"points", player->points},
                {"moneyEarned", player->moneyEarned},
                {"position", {centre.x, centre.y, centre.z}}};
  if (const PlayerShoot* shoot = object->GetComponent<PlayerShoot>()) {
    Json loadout = {{"equippedWeapons", shoot->equippedWeapons},
                    {"currentWeaponSlot", shoot->currentWeaponSlot},
                    {"totalAmmo", shoot->totalAmmo},
                    {"medkits", shoot->totalHealthItems},
                    {"reloading", shoot->reloading},
                    {"healing", shoot->healing}};
    if (const PlayerWeapon* weapon = shoot->currentWeapon.get()) {
      loadout["currentWeapon"] = {{"id", weapon->weaponId},
                                  {"name", weapon->weaponName},
                                  {"ammoInMag", weapon->ammoInMag},
                                  {"magazineSize", weapon->magazineSize}};
    }
    state["loadout"] = loadout;
  }
  return state;
}

Json WaveState(Scene& scene) {
  SceneObject* object = scene.FindWithTag("ZombieSpawnerManager");
  if (const auto* waves = object ? object->GetComponent<ZombieSpawnerManager>() : nullptr) {
    return {{"wave", waves->wave},
            {"totalZombieCount", waves->totalZombieCount},
            {"zombiesKilled", waves->zombiesKilled},
            {"zombieSpawnAmount", waves->zombieSpawnAmount}};
  }
  object = scene.FindWithTag("AdaptiveZombieSpawnerManager");
  if (const auto* counter = object ? object->GetComponent<WaveCounter>() : nullptr) {
    return {{"wave", counter->currentWave()}};
  }
  return nullptr;
}

Json StoreState(const PreferenceStore& store) {
  using namespace keys;
  Json values = Json::object();
  for (std::string_view key :
       {kMoney, kTargetFps, kGraphicsQuality, kPrimaryWeapon, kSecondaryWeapon, kMeleeWeapon,
        kAutomaticShoot, kFirstTimeSetup, kCrates, kMenuOpenAmount, kEnableAds, kHighscore,
        kFirstCrate, kCratesOpened, kTutorialComplete, kReviewedGame, kUnlockedWeaponsCount,
        kLastReward, kDebugTime}) {
    if (store.HasKey(key)) values[std::string(key)] = store.GetInt(key);
  }
  for (std::string_view key : {kLookSensitivity, kAimSensitivity}) {
    if (store.HasKey(key)) values[std::string(key)] = store.GetFloat(key);
  }
  if (store.HasKey(kLastRewardTime)) {
    values[std::string(kLastRewardTime)] = store.GetString(kLastRewardTime);
  }
  for (int i = 0; i < store.GetInt(kUnlockedWeaponsCount); ++i) {
    const std::string key = UnlockedWeaponKey(i);
    if (store.HasKey(key)) values[key] = store.GetInt(key);
  }
  return values;
}

}  // namespace

void RunDump::Capture(Scene& scene, const PreferenceStore& preferences) {
  Json texts = Json::array();
  for (const SceneObject* root : scene.RootObjects()) CollectTexts(*root, texts);
  Json snapshot = {{"frame", scene.time().frameCount},
                   {"time", scene.time().time},
                   {"texts", texts},
                   {"player", PlayerState(scene)},
                   {"waves", WaveState(scene)},
                   {"preferences", StoreState(preferences)}};
  snapshots_.push_back(snapshot.dump());
}

std::string RunDump::Text() const {
  Json document = {{"snapshots", Json::array()}};
  for (const std::string& snapshot : snapshots_) {
    document["snapshots"].push_back(Json::parse(snapshot));
  }
  return document.dump(2) + "\n";
}

bool RunDump::Write(const std::filesystem::path& file, std::string& error) const {
  std::ofstream out(file);
  if (out) out << Text();
  if (!out) {
    error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace rw
