// The barricade offer of the room-adaptive survival mode: walking into a barricade's
// volume shows the buy button with its price, and the button buys it with points.

#include "common/presentation.h"
#include "platform/physics.h"
#include "player/player.h"
#include "player/points_purchase.h"

namespace rw {
namespace {

constexpr std::string_view kBarricadeTag = "SurvivalBaricade";

PointsPurchase* PurchaseOn(const Ref<SceneObject>& offer) {
  return offer ? offer->GetComponent<PointsPurchase>() : nullptr;
}

}  // namespace

void Player::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kBarricadeTag)) return;
  lastBaricade = Ref<SceneObject>(&other.object());
  const PointsPurchase* purchase = PurchaseOn(lastBaricade);
  const int cost = purchase ? purchase->price() : 0;
  Show(baricadeButton, true);
  // Decided here, once: points earned while standing in the offer do not make it
  // touchable until the player walks in again.
  if (Image* image = baricadeButton ? baricadeButton->GetComponent<Image>() : nullptr) {
    image->raycastTarget = purchase && points >= cost;
  }
  ShowText(pointText, WithNumber("", cost) + " Points");
}

void Player::OnTriggerExit(Collider& other) {
  if (other.CompareTag(kBarricadeTag)) Show(baricadeButton, false);
}

void Player::OpenBarricade() {
  PointsPurchase* purchase = PurchaseOn(lastBaricade);
  if (!purchase) return;
  // One press buys once and takes the points once: a barricade already sinking, or an
  // offer the player has walked out of, sells nothing.
  if (purchase->sold() || (baricadeButton && !baricadeButton->activeSelf())) return;
  const int cost = purchase->price();
  if (points < cost) return;
  if (openGateSound) openGateSound->Play();
  Show(baricadeButton, false);
  StartRoutine(purchase->Open());
  points -= cost;
  UpdatePointsNegative(cost);
}

}  // namespace rw
