/*
 * Ties the wave components to content: the Describe functions name the fields that can be
 * authored, and RegisterWaveComponents names the component types. The strings are the content's
 * side of the binding, so renaming a C++ member is harmless while changing its string is not.
 * Values worked out during play are left out of the descriptions.
 */
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/schema.h"
#include "platform/ui.h"
#include "waves/adaptive_spawner.h"
#include "waves/adaptive_zombie_spawner_manager.h"
#include "waves/boss_display.h"
#include "waves/wave_components.h"
#include "waves/wave_manager.h"
#include "waves/wave_panel.h"
#include "waves/zombie_group.h"
#include "waves/zombie_spawner_manager.h"

namespace rw {

// The counters wave, totalZombieCount and zombiesKilled are not listed: they start from their
// defaults and change as waves run. The amount and the number of batches are listed, but they are
// only starting values, as the wave loop raises both.
void WaveManager::Describe(Schema<WaveManager>& s) {
  using M = WaveManager;
  s.Field("zombiePrefabs", &M::zombiePrefabs);
  s.Field("zombieProbabilities", &M::zombieProbabilities);
  s.Field("zombieSpawnAmount", &M::zombieSpawnAmount);
  s.Field("zombieSpawnAmountIncrement", &M::zombieSpawnAmountIncrement);
  s.Field("zombieSpawnDelay", &M::zombieSpawnDelay);
  s.Field("waveDelay", &M::waveDelay);
  s.Field("waveDivisions", &M::waveDivisions);
  s.Field("increaseWaveDivisions", &M::increaseWaveDivisions);
  s.Field("canvasAnimator", &M::canvasAnimator);
  s.Field("waveText", &M::waveText);
  s.Field("zombieCountText", &M::zombieCountText);
  s.Field("zombieKillCountText", &M::zombieKillCountText);
  s.Field("zombieSpawnerCanvas", &M::zombieSpawnerCanvas);
  s.Field("spawnBoss", &M::spawnBoss);
}

void ZombieSpawnerManager::Describe(Schema<ZombieSpawnerManager>& s) {
  using M = ZombieSpawnerManager;
  // Brings in the shared wave fields, so only this manager's own ones follow.
  s.Inherit<WaveManager>();
  s.Field("zombieSpawners", &M::zombieSpawners);
  s.Field("infiniteWaves", &M::infiniteWaves);
  s.Field("numOfWaves", &M::numOfWaves);
  s.Field("setObjectActiveWhenDone", &M::setObjectActiveWhenDone);
  s.Field("setObjectNonActiveWhenDone", &M::setObjectNonActiveWhenDone);
  s.Field("objectToSetActiveWhenDone", &M::objectToSetActiveWhenDone);
  s.Field("objectToNonActiveWhenDone", &M::objectToNonActiveWhenDone);
  s.Field("objToEnable", &M::objToEnable);
}

void AdaptiveZombieSpawnerManager::Describe(Schema<AdaptiveZombieSpawnerManager>& s) {
  using M = AdaptiveZombieSpawnerManager;
  s.Inherit<WaveManager>();
  // Order matters in this list: a room's number has to be its position here. currentRoom is not
  // described, so play begins in room 0 until the player enters a trigger.
  s.Field("zombieSpawners", &M::zombieSpawners);
  s.Field("roomText", &M::roomText);
  s.Field("newWave", &M::newWave);
}

// Just the number and the name are authored. The spawn point lists and the manager reference are
// filled by OnCreate from the scene.
void AdaptiveSpawner::Describe(Schema<AdaptiveSpawner>& s) {
  s.Field("room", &AdaptiveSpawner::room);
  s.Field("roomName", &AdaptiveSpawner::roomName);
}

void BossDisplay::Describe(Schema<BossDisplay>& s) {
  s.Field("bar", &BossDisplay::bar);
  s.Field("fill", &BossDisplay::fill);
  s.Field("bossName", &BossDisplay::bossName);
  s.Field("banner", &BossDisplay::banner);
  s.Field("arrivalSound", &BossDisplay::arrivalSound);
  s.Field("bannerSeconds", &BossDisplay::bannerSeconds);
}

void WavePanel::Describe(Schema<WavePanel>& s) {
  s.Field("panel", &WavePanel::panel);
  // Meant to be the same text a wave manager writes through its own waveText; otherwise the panel
  // does not follow the waves.
  s.Field("waveText", &WavePanel::waveText);
}

void ZombieGroup::Describe(Schema<ZombieGroup>& s) {
  s.Field("zombies", &ZombieGroup::zombies);
  s.Field("zombiesToDisable", &ZombieGroup::zombiesToDisable);
  s.Field("disableGroup", &ZombieGroup::disableGroup);
}

// WaveManager has no entry because it is abstract; its fields reach content through the managers
// that inherit them. The adaptive manager's name here is the same string its constructor passes
// for reports, so keep the two alike.
void RegisterWaveComponents(ComponentRegistry& registry) {
  registry.Add<ZombieSpawnerManager>("ZombieSpawnerManager");
  registry.Add<AdaptiveZombieSpawnerManager>("AdaptiveZombieSpawnerManager");
  registry.Add<AdaptiveSpawner>("AdaptiveSpawner");
  registry.Add<ZombieGroup>("ZombieGroup");
  registry.Add<BossDisplay>("BossDisplay");
  registry.Add<WavePanel>("WavePanel");
  registry.Add<ControlledWaveSpawner>("ControlledWaveSpawner");
}

}  // namespace rw
