#include <string>

#include "platform/schema.h"
#include "waves/adaptive_spawner.h"
#include "waves/adaptive_zombie_spawner_manager.h"
#include "waves/zombie_spawner_manager.h"

namespace rw {
namespace {

constexpr std::size_t kOrdinaryTemplates = 3;
constexpr std::size_t kAllTemplates = 5;  // with the two bosses

}  // namespace

void WaveManager::CheckContent(const WaveManager& manager, ContentFindings& findings) {
  const bool bosses = manager.spawnBoss && manager.increaseWaveDivisions > 0;
  const std::size_t needed = bosses ? kAllTemplates : kOrdinaryTemplates;
  if (manager.zombiePrefabs.size() < needed) {
    findings.Report(manager, "zombiePrefabs",
                    "holds " + std::to_string(manager.zombiePrefabs.size()) +
                        " templates; it needs " + std::to_string(needed) +
                        (bosses ? " (3 ordinary, 2 bosses)" : " ordinary ones"));
  }
  for (std::size_t i = 0; i < manager.zombiePrefabs.size() && i < needed; ++i) {
    if (!manager.zombiePrefabs[i]) {
      findings.Report(manager, "zombiePrefabs", "entry " + std::to_string(i) + " is empty");
    }
  }
  if (manager.zombieProbabilities.size() < kOrdinaryTemplates) {
    findings.Report(manager, "zombieProbabilities",
                    "holds " + std::to_string(manager.zombieProbabilities.size()) +
                        " bounds; it needs 3, one per ordinary template");
  }
}

void ZombieSpawnerManager::CheckContent(const ZombieSpawnerManager& manager,
                                        ContentFindings& findings) {
  WaveManager::CheckContent(manager, findings);
  if (manager.zombieSpawners.empty()) {
    findings.Report(manager, "zombieSpawners", "holds no spawn point");
  }
  for (std::size_t i = 0; i < manager.zombieSpawners.size(); ++i) {
    if (!manager.zombieSpawners[i]) {
      findings.Report(manager, "zombieSpawners", "entry " + std::to_string(i) + " is empty");
    }
  }
}

void AdaptiveZombieSpawnerManager::CheckContent(const AdaptiveZombieSpawnerManager& manager,
                                                ContentFindings& findings) {
  WaveManager::CheckContent(manager, findings);
  if (manager.zombieSpawners.empty()) {
    findings.Report(manager, "zombieSpawners", "holds no room");
  }
  for (std::size_t i = 0; i < manager.zombieSpawners.size(); ++i) {
    const AdaptiveSpawner* room = manager.zombieSpawners[i].get();
    if (!room) {
      findings.Report(manager, "zombieSpawners", "entry " + std::to_string(i) + " is empty");
    } else if (room->room != static_cast<int>(i)) {
      findings.Report(manager, "zombieSpawners",
                      "entry " + std::to_string(i) + " is room " + std::to_string(room->room) +
                          "; a room's number must be its index here");
    }
  }
}

}  // namespace rw
