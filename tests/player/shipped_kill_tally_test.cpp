#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "controls/pause_screen.h"
#include "platform/ui.h"
#include "player/player.h"
#include "support/shipped_yard.h"

namespace rw::testing {
namespace {

constexpr float kFrame = 1.0f / 60;

// One of the HUD's counts: its label and the player's number it shows.
struct Count {
  const char* path;
  int Player::*value;
};

float Size(ShippedYard& yard, std::string_view path) {
  return yard.Hud(path).transform.localScale.x;
}

// The bot plays the Yard through the real controls; every kill and head shot it makes
// shows at once and pops: the number swells, then eases back to its size.
TEST(ShippedKillTally, EachKillAndHeadShotShowsAndPopsBackToSize) {
  ShippedYard yard;
  std::ostringstream lines;
  yard.world.scene().AddSystem<Autoplay>(yard.world.scene(), yard.input(), 3, lines);
  const Player& player = *yard.player().GetComponent<Player>();
  yard.Step();
  for (const Count count : {Count{"Playing/Tally/Kills", &Player::zombiesKilled},
                            Count{"Playing/Tally/HeadShots", &Player::headShots}}) {
    SCOPED_TRACE(count.path);
    const Text& label = *yard.Hud(count.path).GetComponent<Text>();
    EXPECT_EQ(label.text, std::to_string(player.*count.value));
    EXPECT_FLOAT_EQ(Size(yard, count.path), 1) << "the count it starts at does not pop";
    int pops = 0;
    for (float t = 0; t < 120 && pops < 2; t += kFrame) {
      const int before = player.*count.value;
      yard.Step();
      if (player.*count.value == before) continue;
      EXPECT_EQ(label.text, std::to_string(player.*count.value));
      float largest = 1;
      for (int frame = 0; frame < 12; ++frame) {
        yard.Step();
        largest = std::max(largest, Size(yard, count.path));
      }
      EXPECT_GT(largest, 1.4f) << "the number swells";
      yard.StepSeconds(0.4);
      if (player.*count.value == before + 1) {
        EXPECT_FLOAT_EQ(Size(yard, count.path), 1) << "and is back to its size";
      }
      ++pops;
    }
    EXPECT_EQ(pops, 2) << "the bot made too few\n" << lines.str();
  }
}

TEST(ShippedKillTally, APopHoldsUnderThePauseScreenAndEndsAfterIt) {
  ShippedYard yard;
  std::ostringstream lines;
  yard.world.scene().AddSystem<Autoplay>(yard.world.scene(), yard.input(), 3, lines);
  const Player& player = *yard.player().GetComponent<Player>();
  const int before = player.zombiesKilled;
  for (float t = 0; t < 120 && player.zombiesKilled == before; t += kFrame) yard.Step();
  ASSERT_GT(player.zombiesKilled, before) << lines.str();
  yard.Step(3);
  const float popping = Size(yard, "Playing/Tally/Kills");
  ASSERT_GT(popping, 1);

  yard.input().KeyPress(Key::Escape, yard.now());
  yard.Step();
  ASSERT_TRUE(yard.Hud("").GetComponent<PauseScreen>()->paused);
  const float paused = Size(yard, "Playing/Tally/Kills");
  yard.StepSeconds(1);
  EXPECT_FLOAT_EQ(Size(yard, "Playing/Tally/Kills"), paused) << "time stands still";
  EXPECT_GT(paused, 1);

  yard.Hud("").GetComponent<PauseScreen>()->Resume();
  // Play goes on and the pop ends; a kill meanwhile starts a new one, so wait for a quiet
  // stretch as long as a pop.
  float quiet = 0;
  for (float t = 0; t < 20 && quiet < 0.45f; t += kFrame) {
    const int kills = player.zombiesKilled;
    yard.Step();
    quiet = player.zombiesKilled == kills ? quiet + kFrame : 0;
  }
  EXPECT_FLOAT_EQ(Size(yard, "Playing/Tally/Kills"), 1);
}

}  // namespace
}  // namespace rw::testing
