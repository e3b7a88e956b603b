/*
 * Removes a bought barricade with two routines that overlap. Disable marks it as sold and sinks
 * it, while DisableCollider waits, switches the blocking box off and has the navigation mesh
 * rebuilt where it stood.
 */
#include "level_events/barricade.h"

#include "platform/navigation.h"
#include "platform/physics.h"

namespace rw {
namespace {

constexpr float kColliderOffSeconds = 0.5f;
constexpr float kSinkSpeed = 1.0f;  // metres per second
constexpr float kRemovedAtHeight = -10.0f;

// Checks the object's own boxes before its children's and skips triggers, so the offer volume is
// never taken for the blocker.
BoxCollider* FirstSolidBox(const SceneObject& object) {
  for (BoxCollider* box : object.GetComponents<BoxCollider>()) {
    if (!box->isTrigger) return box;
  }
  for (const SceneObject* child : object.transform.children()) {
    if (BoxCollider* box = FirstSolidBox(*child)) return box;
  }
  return nullptr;
}

}  // namespace

BoxCollider* Barricade::BlockingCollider() const {
  return FirstSolidBox(object());
}

Routine Barricade::Disable() {
  if (disable) co_return;
  if (destroyObj) scene().Remove(*destroyObj);
  StartRoutine(DisableCollider());
  // Set before this routine first waits, so a second start meets the guard above and sold() is
  // already true.
  disable = true;
  object().SetTag(kUntagged);
  // From height 0 at 1 m/s this takes about 10 s, well past the 0.5 s the collider routine waits.
  while (transform().position().y > kRemovedAtHeight) {
    transform().Translate(-kUp * (kSinkSpeed * scene().time().deltaTime), Space::Self);
    co_await NextFrame{};
  }
  scene().Remove(object());
}

Routine Barricade::DisableCollider() {
  co_await WaitSeconds(kColliderOffSeconds);
  BoxCollider* blocker = BlockingCollider();
  if (!blocker) {
    contentErrors_.Report(*this, "Barricade", "BoxCollider",
                          "has no solid box collider at or below it, so nothing blocked the way");
    co_return;
  }
  // Has to precede OpenNavigation, which collects the level geometry again and must no longer find
  // this box.
  blocker->enabled = false;
  OpenNavigation(*blocker);
}

void Barricade::OpenNavigation(const BoxCollider& blocker) {
  Navigation* navigation = Navigation::Of(scene());
  if (!navigation || navigation->navMesh().empty()) return;
  // The collider has left the level geometry now; only the tiles it stood in change.
  const Transform& at = blocker.transform();
  // The absolute value keeps a mirrored scale from giving negative extents: size 4 at scale -0.5
  // gives a half extent of 1.
  const Vector3 half = glm::abs(blocker.size * at.lossyScale()) * 0.5f;
  Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  // Each bit of `corner` picks the sign on one axis: 5 is +x, -y, +z. Together the corners give
  // the upright world box around a rotated collider.
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 local{(corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                        (corner & 4) ? half.z : -half.z};
    const Vector3 world = at.TransformPoint(blocker.center) + at.rotation() * local;
    low = glm::min(low, world);
    high = glm::max(high, world);
  }
  navigation->RebuildArea(CollectStaticGeometry(scene()), low, high);
}

}  // namespace rw
