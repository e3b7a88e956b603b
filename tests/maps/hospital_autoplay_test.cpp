/*
 * Lets the autoplay bot play the Hospital for 150 seconds and checks its bookkeeping against the
 * scene. The price of each piece of rubble is noted before play, because a bought one may be gone
 * afterwards. What was opened and spent is then worked out from the scene and compared with the
 * bot's totals, the player's points and the printed summary.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "common/object_path.h"
#include "level_events/barricade.h"
#include "player/player.h"
#include "support/game_stage.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::GameStage;
using testing::World;

TEST(HospitalAutoplay, TheBotBuysRubbleWithItsPointsThroughTheButtonAndWalksIn) {
  World world;
  GameStage stage(world.scene());
  std::ostringstream lines;
  Autoplay& bot = world.scene().AddSystem<Autoplay>(world.scene(), *stage.input, 2, lines);
  ASSERT_FALSE(stage.loader->LoadNow("Hospital").has_value());
  std::map<std::string, int> costs;
  for (SceneObject* offer : world.scene().FindAllWithTag("SurvivalBaricade")) {
    // Keyed by path rather than pointer, so the entry stays usable after the object is removed.
    // Two offers with one path would share an entry and lower the count checked below.
    costs[ObjectPath(*offer)] = offer->GetComponent<Barricade>()->cost;
  }
  ASSERT_GE(costs.size(), 4u);
  world.StepSeconds(150);

  const Autoplay::Totals totals = bot.totals();
  ASSERT_EQ(totals.deaths, 0) << lines.str() << "a restart would put the rubble back";
  int opened = 0, spent = 0;
  for (const auto& [path, cost] : costs) {
    const SceneObject* standing = world.scene().Find(path);
    // Rubble counts as opened when its object is gone or its barricade has `disable` set; what
    // still stands is skipped.
    if (standing && !standing->GetComponent<Barricade>()->disable) continue;
    ++opened;
    spent += cost;
  }
  EXPECT_GE(totals.barricades, 1) << lines.str();
  EXPECT_EQ(totals.barricades, opened) << lines.str();
  EXPECT_EQ(totals.pointsSpent, spent);
  const Player* player = world.scene().FindWithTag("Player")->GetComponent<Player>();
  EXPECT_EQ(totals.pointsEarned, player->zombiesKilled) << "a point a kill";
  EXPECT_EQ(totals.pointsEarned - totals.pointsSpent, player->points);
  bot.PrintSummary(0);
  // The three totals must appear side by side in this order and wording, so a change to the
  // summary's format has to be made here too.
  EXPECT_NE(lines.str().find(", barricades " + std::to_string(totals.barricades) +
                             ", points earned " + std::to_string(totals.pointsEarned) + ", spent " +
                             std::to_string(totals.pointsSpent)),
            std::string::npos)
      << lines.str();
  EXPECT_NE(lines.str().find("rooms entered 2"), std::string::npos) << lines.str();
}

}  // namespace
}  // namespace rw
