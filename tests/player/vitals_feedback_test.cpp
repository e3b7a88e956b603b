/*
 * Checks the two screen effects that tell a player he is hurt, on the shipped HUD: the red pulse
 * at low health and the mark pointing to the zombie that struck. Both are read as the alpha of
 * their images, where 0 means invisible.
 */
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "player/player.h"
#include "support/shipped_yard.h"

namespace rw::testing {
namespace {

float Alpha(ShippedYard& yard, std::string_view path) {
  return yard.Hud(path).GetComponent<Image>()->color.a;
}

TEST(VitalsFeedback, LowHealthPulsesRedRoundTheScreenUntilHealthIsBack) {
  ShippedYard yard;
  yard.Step(2);
  Player& player = *yard.player().GetComponent<Player>();
  EXPECT_EQ(Alpha(yard, "Playing/LowHealthPulse"), 0);
  player.TakeDamage(80);
  float strongest = 0;
  // The alpha rises and falls, so a single frame might catch it near its lowest; the strongest of
  // 60 frames is compared instead.
  for (int frame = 0; frame < 60; ++frame) {
    yard.Step();
    strongest = std::max(strongest, Alpha(yard, "Playing/LowHealthPulse"));
  }
  EXPECT_GT(strongest, 0.5f);
  // Health is set directly, with no healing call, so the pulse has to follow the value itself and
  // stop within one frame.
  player.health = 100;
  yard.Step();
  EXPECT_EQ(Alpha(yard, "Playing/LowHealthPulse"), 0);
}

struct Blow {
  Vector3 from;  // the striking zombie, relative to the player facing +z
  bool above;    // the mark lies above the screen's centre (ahead) or below it (behind)
  bool right;
};

TEST(VitalsFeedback, ABlowMarksTheScreenEdgeTowardsTheZombieThatStruck) {
  for (const Blow blow :
       {Blow{{0.5f, 0, 1.5f}, true, true}, Blow{{-0.5f, 0, -1.5f}, false, false}}) {
    SCOPED_TRACE(blow.from.z);
    ShippedYard yard;
    yard.Step(2);
    // TakeDamage gets only an amount, so the direction must come from the scene. This bare object
    // has nothing but its tag and position to be found by.
    SceneObject& zombie = yard.world.Create("Striker");
    zombie.SetTag("Zombie");
    zombie.transform.localPosition = yard.player().transform.position() + blow.from;
    yard.player().GetComponent<Player>()->TakeDamage(10);
    yard.Step();
    EXPECT_GT(Alpha(yard, "Playing/DamageMarker"), 0.8f);
    const Vector2 mark = yard.Centre("Playing/DamageMarker") - yard.Centre("Playing");
    EXPECT_EQ(mark.y > 0, blow.above);
    EXPECT_EQ(mark.x > 0, blow.right);
    yard.StepSeconds(1.5);
    EXPECT_EQ(Alpha(yard, "Playing/DamageMarker"), 0) << "the mark fades";
  }
}

}  // namespace
}  // namespace rw::testing
