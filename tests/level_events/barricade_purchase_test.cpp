// Buying the Hospital's rubble away with points, through the HUD's buy button.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "level_events/barricade.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "player/player.h"
#include "support/shipped_scene.h"

namespace rw {
namespace {

using testing::ShippedScene;

constexpr const char* kButton = "BaricadeButton";
// Paths looked up with At() start at the scene root, while Tap() is given the path from "Playing/"
// on; that is why TapBuy() does not use this prefix.
const std::string kHud = "Player/HUD/Playing/";
// Has to match the price in the shipped scene. The label texts "10 Points", "-10" and "30" below
// are written out and must change with it.
constexpr int kCost = 10;  // the Emergency rubble, the cheapest
// Feet positions in the Reception: inside the Emergency rubble's offer, and well away.
const Vector3 kInOffer{10.4f, 0, -6};
const Vector3 kAway{6, 0, -6};

/// The shipped Hospital with the player about to walk up to the Emergency rubble.
class HospitalOffer {
 public:
  SceneObject& button() { return map.At(kHud + kButton); }
  bool ButtonShown() { return button().activeInHierarchy(); }
  // A button can be shown and still be dead: with too few points it stays visible but its image
  // takes no touches.
  bool Touchable() { return ButtonShown() && button().GetComponent<Image>()->raycastTarget; }
  Barricade& rubble() { return *map.At("Barricades/EmergencyRubble").GetComponent<Barricade>(); }
  Player& player() { return map.vitals(); }
  std::string PointsLabel() {
    return map.At(kHud + "PointsIndicator/Text").GetComponent<Text>()->text;
  }
  void TapBuy(int finger = 3) { map.Tap(std::string("Playing/") + kButton, finger); }

  ShippedScene map{"Hospital"};
};

class HospitalOfferTest : public ::testing::Test, public HospitalOffer {};

// Whether the button can be pressed is settled when the player enters the offer, not whenever the
// points change.
TEST_F(HospitalOfferTest, TooFewPointsOnEnteringKeepTheButtonDeadUntilThePlayerWalksInAgain) {
  player().points = kCost - 1;
  map.PutPlayerAt(kInOffer);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(map.At(kHud + "BaricadeButton/PointText").GetComponent<Text>()->text, "10 Points");
  EXPECT_FALSE(Touchable());
  // Each call adds one point here, so 9 becomes 12, which is enough to buy, while the player stays
  // inside the offer.
  for (int kill = 0; kill < 3; ++kill) player().UpdatePoints();
  ASSERT_EQ(player().points, kCost + 2);
  TapBuy();
  EXPECT_FALSE(rubble().disable) << "earned while standing in the offer";
  EXPECT_EQ(player().points, kCost + 2);

  map.PutPlayerAt(kAway);
  EXPECT_FALSE(ButtonShown());
  map.PutPlayerAt(kInOffer);
  EXPECT_TRUE(Touchable());
  TapBuy();
  EXPECT_TRUE(rubble().disable);
  // The 12 points less the cost of 10. The earlier tap on the dead button took nothing.
  EXPECT_EQ(player().points, 2);
}

TEST_F(HospitalOfferTest, BuyingWithExactlyTheCostLeavesNoPointsAndShowsTheSpend) {
  player().points = kCost;
  map.PutPlayerAt(kInOffer);
  ASSERT_TRUE(Touchable());
  TapBuy();
  EXPECT_EQ(player().points, 0);
  EXPECT_EQ(PointsLabel(), "0");
  EXPECT_TRUE(map.At("Player/Audio/Gate").GetComponent<AudioSource>()->isPlaying());
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(map.world.scene().Find("Barricades/EmergencyTape"), nullptr) << "destroyObj";
  const auto* holder = map.world.scene().Find(kHud + "AddPointsHolder");
  ASSERT_NE(holder, nullptr);
  // Exactly one pop-up per purchase, and the check must come before child 0 is read.
  ASSERT_EQ(holder->transform.children().size(), 1u);
  const Text* spend = holder->transform.children()[0]->GetComponentInChildren<Text>();
  ASSERT_NE(spend, nullptr);
  EXPECT_EQ(spend->text, "-10");
  // The count runs from the tap, whose own time has already passed, so the pop-up is gone by now
  // at the latest.
  map.StepSeconds(2.0);
  EXPECT_TRUE(holder->transform.children().empty()) << "the pop-up goes after 2 s";
}

TEST_F(HospitalOfferTest, ABoughtBarricadeOffersNothingWhenWalkedIntoAgain) {
  // Enough for three purchases, so the button stays hidden because the rubble is bought and not
  // for lack of points.
  player().points = 3 * kCost;
  map.PutPlayerAt(kInOffer);
  TapBuy();
  ASSERT_TRUE(rubble().disable);
  EXPECT_EQ(rubble().object().tag(), "Untagged");
  map.PutPlayerAt(kAway);
  map.PutPlayerAt(kInOffer);
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(player().points, 2 * kCost);
}

TEST_F(HospitalOfferTest, ClearRubbleShowsFacingTheRubbleAndGoesWithIt) {
  const std::string hint = "Barricades/WardPrompt/Hint";
  // The hint gets 0.6 seconds to react before either check, so its absence here is not merely a
  // check made too early.
  map.StepSeconds(0.6);
  EXPECT_FALSE(map.At(hint).activeInHierarchy()) << "too far at the start";
  // Must cover the ward rubble's price, which is not kCost; the Touchable() check below would fail
  // otherwise.
  player().points = 35;
  map.PutPlayerAt({0, 0, -2});  // in the ward rubble's offer, facing it
  map.StepSeconds(0.6);
  EXPECT_TRUE(map.At(hint).activeInHierarchy());
  EXPECT_EQ(map.At(hint + "/Label").GetComponent<Text>()->text, "Clear Rubble");
  ASSERT_TRUE(Touchable());
  TapBuy();
  // The whole prompt object is removed with the purchase, not just hidden.
  EXPECT_EQ(map.world.scene().Find("Barricades/WardPrompt"), nullptr);
}

TEST(HospitalOfferPress, OnePressBuysOnceAndTakesThePointsOnce) {
  struct Case {
    const char* press;
    std::function<void(HospitalOffer&)> act;
    bool bought;
  };
  const Case cases[] = {
      {"two fingers lifted in the same frame",
       [](HospitalOffer& t) {
         // Both touches begin together, last 0.05 seconds and land on the same button 20 units
         // apart. Stepping 0.15 seconds carries the level past both lifts.
         const Vector2 at = t.map.Centre(std::string("Playing/") + kButton);
         t.map.input().Tap(3, at, t.map.now(), 0.05);
         t.map.input().Tap(4, at + Vector2{20, 0}, t.map.now(), 0.05);
         t.map.StepSeconds(0.15);
       },
       true},
      {"the button's handler run again after the purchase",
       [](HospitalOffer& t) {
         t.TapBuy();
         // Calls the handler directly, since the button is hidden after the first purchase and
         // could not be tapped again.
         t.player().OpenBarricade();
       },
       true},
      {"a press after the player walked out of the offer",
       [](HospitalOffer& t) {
         t.map.PutPlayerAt(kAway);
         // The handler itself must see that there is no offer any more, whatever the button shows.
         t.player().OpenBarricade();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    HospitalOffer t;
    // With 40 points a second charge would be affordable and leave 20 instead of 30. With just 10
    // it could fail for lack of points and hide the mistake.
    t.player().points = 4 * kCost;
    t.map.PutPlayerAt(kInOffer);
    ASSERT_TRUE(t.Touchable());
    c.act(t);
    EXPECT_EQ(t.rubble().disable, c.bought);
    EXPECT_EQ(t.player().points, c.bought ? 3 * kCost : 4 * kCost);
    if (c.bought) {
      EXPECT_EQ(t.PointsLabel(), "30");
    }
  }
}

}  // namespace
}  // namespace rw
