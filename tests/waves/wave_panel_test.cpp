#include <gtest/gtest.h>

#include "platform/ui.h"
#include "support/shipped_scene.h"

namespace rw::testing {
namespace {

bool PanelShown(ShippedScene& level) {
  return level.At("Player/HUD/Playing/Waves/Panel").GetComponent<Image>()->isActiveAndEnabled();
}

const std::string& WaveText(ShippedScene& level) {
  return level.At("Player/HUD/Playing/Waves/Wave").GetComponent<Text>()->text;
}

// A scripted level runs its waves only from its hold-out on; until then the top of the
// screen keeps no empty panel.
TEST(WavePanel, TheEvacuationShowsTheWavePanelOnlyOnceItsHoldOutRunsWaves) {
  ShippedScene level("Evacuation");
  level.StepSeconds(8);
  EXPECT_TRUE(WaveText(level).empty());
  EXPECT_FALSE(PanelShown(level)) << "an empty panel before the hold-out";

  level.At("Horde").SetActive(true);  // what the roof's hold-out step switches on
  level.StepSeconds(6);
  ASSERT_FALSE(WaveText(level).empty()) << "the hold-out's first wave did not start";
  EXPECT_TRUE(PanelShown(level));
}

TEST(WavePanel, TheYardShowsItsPanelFromTheFirstWave) {
  ShippedScene yard("Yard");
  EXPECT_FALSE(PanelShown(yard));
  yard.StepSeconds(8);
  ASSERT_FALSE(WaveText(yard).empty());
  EXPECT_TRUE(PanelShown(yard));
}

}  // namespace
}  // namespace rw::testing
