// What the content checker asks of a scripted level's chain: every step leads on, through
// its next step or the hold-out it starts, to the end of the level, and every object a
// step's action needs is there.

#include <set>
#include <string>
#include <vector>

#include "common/object_path.h"
#include "level_events/end_game.h"
#include "level_events/player_event.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/schema.h"
#include "waves/zombie_spawner_manager.h"

namespace rw {
namespace {

using Kind = PlayerEvent::Kind;

bool NeedsNextEvent(Kind kind) {
  return kind == Kind::kGarageDoor || kind == Kind::kWeaponPickup || kind == Kind::kCallForHelp ||
         kind == Kind::kPickupLadder || kind == Kind::kDropLadder || kind == Kind::kPassThrough;
}

/// The steps and ends a step hands over to: its next step, and for a hold-out what the
/// finite wave manager it starts switches on at its finish.
std::vector<const SceneObject*> Successors(const PlayerEvent& step) {
  std::vector<const SceneObject*> next;
  if (step.nextEvent) next.push_back(step.nextEvent.get());
  if (step.kind() == Kind::kHoldOut && step.objectToActivate) {
    for (const auto* waves :
         step.objectToActivate->GetComponentsInChildren<ZombieSpawnerManager>(true)) {
      if (!waves->infiniteWaves && waves->setObjectActiveWhenDone &&
          waves->objectToSetActiveWhenDone) {
        next.push_back(waves->objectToSetActiveWhenDone.get());
      }
    }
  }
  return next;
}

bool ReachesTheEnd(const PlayerEvent& first) {
  std::set<const SceneObject*> seen;
  std::vector<const SceneObject*> pending = Successors(first);
  while (!pending.empty()) {
    const SceneObject* at = pending.back();
    pending.pop_back();
    if (!seen.insert(at).second) continue;
    if (at->GetComponentInChildren<EndGame>(true)) return true;
    if (const auto* step = at->GetComponent<PlayerEvent>()) {
      for (const SceneObject* next : Successors(*step)) pending.push_back(next);
    }
  }
  return false;
}

const SceneObject* FindTagged(const SceneObject& object, std::string_view tag) {
  if (object.CompareTag(tag)) return &object;
  for (const SceneObject* child : object.transform.children()) {
    if (const SceneObject* found = FindTagged(*child, tag)) return found;
  }
  return nullptr;
}

}  // namespace

void PlayerEvent::CheckContent(const PlayerEvent& step, ContentFindings& findings) {
  const Kind kind = step.kind();
  if (NeedsNextEvent(kind) && !step.nextEvent) {
    findings.Report(step, "nextEvent", "names no next step; the chain stops here");
  }
  if (const SceneObject* next = step.nextEvent.get();
      next && !next->GetComponent<PlayerEvent>() && !next->GetComponentInChildren<EndGame>(true)) {
    findings.Report(step, "nextEvent",
                    ObjectPath(*next) + " is neither a step nor the end of the level");
  }
  if (kind != Kind::kNone && !ReachesTheEnd(step)) {
    findings.Report(step, "nextEvent", "the chain from here never reaches an EndGame");
  }
  if (kind == Kind::kDropLadder && !step.dropLadderGameObject) {
    findings.Report(step, "dropLadderGameObject", "names no ladder to leave in the world");
  }
  if (kind == Kind::kHoldOut && !step.objectToActivate) {
    findings.Report(step, "objectToActivate", "names nothing for the hold-out to start");
  }
  if (kind == Kind::kGarageDoor) {
    const SceneObject* door = nullptr;
    for (const SceneObject* root : step.scene().RootObjects()) {
      if ((door = FindTagged(*root, "GarageDoor"))) break;
    }
    if (!door) {
      findings.Report(step, "openGarageDoor", "the scene has no object tagged \"GarageDoor\"");
    } else if (!door->GetComponent<BoxCollider>() || !door->GetComponent<Animator>()) {
      findings.Report(step, "openGarageDoor",
                      ObjectPath(*door) + " needs a box collider and an animator with \"Open\"");
    }
  }
}

}  // namespace rw
