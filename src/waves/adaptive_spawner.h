#pragma once

#include <string>
#include <vector>

#include "common/content_errors.h"
#include "platform/scene.h"

namespace rw {

class AdaptiveZombieSpawnerManager;
class ContentFindings;
template <class T>
class Schema;

/// A room of a room-adaptive survival map: a trigger volume whose active descendants are
/// its spawn points. The player entering it makes it the manager's current room.
class AdaptiveSpawner : public Component {
 public:
  /// This room's index in the manager's list.
  int room = 0;
  /// Shown when the player enters.
  std::string roomName;
  /// Every transform below the room that was active at set-up, depth first.
  std::vector<Ref<Transform>> zombieSpawners;
  /// The same with the room's own transform in front.
  std::vector<Ref<Transform>> zombieSpawnersAll;
  Ref<AdaptiveZombieSpawnerManager> adaptiveZombieSpawnerManager;

  static void Describe(Schema<AdaptiveSpawner>& s);
  static void CheckContent(const AdaptiveSpawner& room, ContentFindings& findings);

  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Collect(Transform& at);

  ContentErrors contentErrors_;
};

}  // namespace rw
