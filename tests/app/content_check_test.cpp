// The content checker on copies of the shipped content with one authored fault each, as an
// author's slip would leave it: the fault is named on a line of its own and the check exits 1.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/content_check.h"
#include "app/game_components.h"
#include "support/content_copy.h"

namespace rw {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// One edit to one shipped file, and the complete error line it must cause. The line may name
// another file than the edited one: a clip removed from templates/zombies/zombie.json is reported
// at walker.json, and one removed from the player template is reported at the Yard scene.
struct Slip {
  const char* file;  // under content/
  // Must match the shipped file character for character, line breaks and indentation included, so
  // reformatting that file means updating the slip as well.
  const char* authored;
  const char* typed;
  // Compared as a whole line, so any change to the checker's wording has to be made here too.
  const char* line;
};

// Splits at line breaks and drops them. A last line without a break still counts, and empty text
// gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Takes one Slip per run, so a failure points at a single fault.
class ContentCheck : public ::testing::TestWithParam<Slip> {};

TEST_P(ContentCheck, NamesTheFaultOnItsOwnLineAndExitsOne) {
  const Slip& slip = GetParam();
  testing::TempDirectory directory;
  // The edit goes into a copy under the temporary directory, which leaves the shipped files
  // untouched for the other tests. The directory object has to live until the check has run.
  const fs::path content = testing::CopyOfShippedContent(directory);
  // Stops the test if the authored text is not found. Without the edit the content would have no
  // fault, and the exit code below would fail without telling why.
  ASSERT_TRUE(testing::ReplaceInFile(content / slip.file, slip.authored, slip.typed))
      << slip.authored;

  Options options;
  options.checkContent = true;
  options.contentDirectory = content;
  std::ostringstream out, err;
  EXPECT_EQ(RunContentCheck(options, out, err), 1);
  // Contains rather than an exact list, because one slip may upset more than one rule and only the
  // named line matters here.
  EXPECT_THAT(Lines(err.str()), Contains(std::string(slip.line)));
}

// The slips go from plain to subtle. The first ones break reading: an unknown type, a wrong value
// kind, a reference, template, method or scene that does not exist. The next ones read well but
// break a rule between values: weapon id 19 against 13 models, or two probability bounds for three
// ordinary templates, or three prefabs where 3 ordinary and 2 bosses make 5. The last ones are
// about space: a spawn point 3 m up is beyond the 0.5 m allowed from the navigation mesh, and two
// medkits lie where the 1 m probe cannot reach.
INSTANTIATE_TEST_SUITE_P(
    ShippedFiles, ContentCheck,
    ::testing::Values(
        Slip{
            "scenes/Yard.json", R"("type": "WeaponPickup", "fields": {"weaponID": 5)",
            R"("type": "WeaponPickupX", "fields": {"weaponID": 5)",
            R"(scenes/Yard.json: object "Pickups/WeaponPickup1": unknown component type "WeaponPickupX")"},
        Slip{
            "scenes/Yard.json", R"("weaponID": 5, "weaponType": 1)",
            R"("weaponID": "5", "weaponType": 1)",
            R"(scenes/Yard.json: object "Pickups/WeaponPickup1", component "WeaponPickup", field "weaponID": expected a whole number, got the string "5")"},
        Slip{
            "scenes/Yard.json", R"("@SpawnPoints/GateN1Left")", R"("@SpawnPoints/GateN1Lft")",
            R"(scenes/Yard.json: object "Waves", component "ZombieSpawnerManager", field "zombieSpawners[0]": broken reference "@SpawnPoints/GateN1Lft": no object at that path)"},
        Slip{
            "scenes/Yard.json", R"(["zombies/walker")", R"(["zombies/walkr")",
            R"(scenes/Yard.json: object "Waves", component "ZombieSpawnerManager", field "zombiePrefabs[0]": templates/zombies/walkr.json: file not found)"},
        Slip{
            "templates/player/player.json", R"("method": "AttemptReload")",
            R"("method": "AttemptReloads")",
            R"(templates/player/player.json: object "Player/HUD/Playing/ReloadButton", component "Button", field "onClick[0]": "PlayerShoot" has no bindable method "AttemptReloads")"},
        Slip{
            "templates/menus/main_menu.json",
            "\"method\": \"PlayGame\",\n            \"args\": [\n             \"Yard\"",
            "\"method\": \"PlayGame\",\n            \"args\": [\n             7",
            R"(templates/menus/main_menu.json: object "Menu/Canvas/SurvivalSelect/YardCard", component "Button", field "onClick[0]": "PlayGame" takes a string, got the number 7)"},
        Slip{
            "templates/menus/main_menu.json",
            "\"target\": \"@\",\n            \"component\": \"MenuManager\",\n            "
            "\"method\": \"PlayTutorial\"",
            "\"target\": \"@Menus\",\n            \"component\": \"MenuManager\",\n            "
            "\"method\": \"PlayTutorial\"",
            R"(templates/menus/main_menu.json: object "Menu/Canvas/LevelSelect/TutorialCard", component "Button", field "onClick[0]": broken reference "@Menus": no object at that path)"},
        Slip{"scenes/build_list.json", R"(["MenuScene")", R"(["MenuScne")",
             R"(scenes/build_list.json: scenes[0]: "MenuScne" has no file scenes/MenuScne.json)"},
        Slip{"scenes/Yard.json", R"("weaponID": 9, "weaponType": 3)",
             R"("weaponID": 19, "weaponType": 3)",
             "scenes/Yard.json: Pickups/WeaponPickup4: WeaponPickup.weaponID: weapon id 19 has no "
             "model in weapons (13 entries, for ids 1 to 13)"},
        Slip{"templates/player/player.json", "\"equippedWeapons\": [\n          0,\n          5,",
             "\"equippedWeapons\": [\n          0,\n          50,",
             "templates/player/player.json: Player: PlayerShoot.equippedWeapons: slot 1 holds "
             "weapon id 50, which PlayerShoot.weapons does not define"},
        Slip{"templates/player/player.json",
             "\"equippedWeapons\": [\n          0,\n          5,\n          2,\n          3\n",
             "\"equippedWeapons\": [\n          0,\n          5\n",
             "templates/player/player.json: Player: PlayerShoot.equippedWeapons: holds 2 slots; "
             "it needs 4 (empty hands, primary, secondary, melee)"},
        Slip{"scenes/Yard.json", R"("zombieProbabilities": [0.55, 0.85, 1.0])",
             R"("zombieProbabilities": [0.55, 0.85])",
             "scenes/Yard.json: Waves: ZombieSpawnerManager.zombieProbabilities: holds 2 bounds; "
             "it needs 3, one per ordinary template"},
        Slip{"scenes/Yard.json", R"("zombies/bloater", "zombies/brute", "zombies/butcher"])",
             R"("zombies/bloater"])",
             "scenes/Yard.json: Waves: ZombieSpawnerManager.zombiePrefabs: holds 3 templates; it "
             "needs 5 (3 ordinary, 2 bosses)"},
        Slip{"scenes/ZombieArena.json", R"("room": 1,)", R"("room": 2,)",
             "scenes/ZombieArena.json: AdaptiveWaves: AdaptiveZombieSpawnerManager.zombieSpawners: "
             "entry 1 is room 2; a room's number must be its index here"},
        Slip{"templates/zombies/zombie.json", "\"zombie_pain_3\",\n     \"zombie_pain_4\"\n",
             "\"zombie_pain_3\"\n",
             "templates/zombies/walker.json: Walker: Zombie.zombieDeathSounds: holds 3 clips; it "
             "needs 4"},
        Slip{"templates/player/player.json", "\"player_hurt_3\",\n          \"player_hurt_4\"\n",
             "\"player_hurt_3\"\n",
             "scenes/Yard.json: Player: Player.maleHurt: holds 3 clips; it needs 4"},
        // Up in the air above the north gate, as a slipped height leaves it.
        Slip{"scenes/Yard.json", R"("GateN2Right", "transform": {"position": [13.2, 0, 27.5]})",
             R"("GateN2Right", "transform": {"position": [13.2, 3, 27.5]})",
             "scenes/Yard.json: Waves: ZombieSpawnerManager.zombieSpawners: entry 3 "
             "(SpawnPoints/GateN2Right) is more than 0.5 m from the navigation mesh; zombies "
             "spawned there cannot walk"},
        // Dropped to the ground: the pickup probe from the eyes falls short of it.
        Slip{"scenes/Yard.json", R"("Medkit1", "transform": {"position": [-0.95, 1.11, 4.45]})",
             R"("Medkit1", "transform": {"position": [-0.95, 0.1, 4.45]})",
             "scenes/Yard.json: Pickups/Medkit1: Transform.position: no player can take this "
             "pickup: the 1 m pickup probe reaches it from nowhere a player can stand around it"},
        // In the middle of a bed: 1.2 m across, it keeps every eye more than a metre off.
        Slip{"scenes/Hospital.json",
             R"("WardMedkit", "transform": {"position": [-8.6, 0.81, 3.0]})",
             R"("WardMedkit", "transform": {"position": [-9, 0.81, 3.0]})",
             "scenes/Hospital.json: Pickups/WardMedkit: Transform.position: no player can take "
             "this pickup: the 1 m pickup probe reaches it from nowhere a player can stand around "
             "it"}));

// A template nobody refers to is a fault even when its own content is in order.
TEST(ContentCheck, ATemplateNoSceneNamesIsReported) {
  testing::TempDirectory directory;
  const fs::path content = testing::CopyOfShippedContent(directory);
  // The copy is as valid as the crate it comes from; only its new name, which no scene mentions,
  // sets it apart.
  fs::copy_file(content / "templates/props/crate.json", content / "templates/props/old_crate.json");
  ComponentRegistry registry;
  // Has to come before the search, since a type missing from the registry is reported as unknown.
  RegisterGameComponents(registry);
  EXPECT_THAT(FindContentProblems(registry, content),
              Contains(std::string(
                  "templates/props/old_crate.json: props/old_crate: no scene uses this template")));
}

// Plants two unrelated faults, a listed scene without a file and a scene file cut off in the
// middle of its JSON, and expects both from a single call.
TEST(ContentCheck, FindsEveryFaultOfOneRunNotOnlyTheFirst) {
  testing::TempDirectory directory;
  const fs::path content = testing::CopyOfShippedContent(directory);
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // checker reads the full text. The new list also leaves out scenes that still have files, such
  // as Hospital, and the count of two below shows that this is no fault.
  std::ofstream(content / "scenes/build_list.json", std::ios::trunc)
      << R"({"scenes": ["MenuScene", "Yard", "Docks"]})";
  // The build list does not name this scene. Reaching two problems therefore needs the checker to
  // look at the scene files themselves and not only at the list.
  std::ofstream(content / "scenes/Broken.json", std::ios::trunc) << R"({"objects": [)";
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  const std::vector<std::string> problems = FindContentProblems(registry, content);
  // The exact count guards against both a missed fault and a flood of follow-up lines. The message
  // for the broken JSON is only counted, not compared.
  EXPECT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
  EXPECT_THAT(problems,
              Contains(std::string(
                  R"(scenes/build_list.json: scenes[2]: "Docks" has no file scenes/Docks.json)")));
}

// The baseline for the slips above: with no edit the check exits 0 and prints no error, so an exit
// of 1 there comes from the edit.
TEST(ContentCheck, TheShippedContentIsClean) {
  // Leaves contentDirectory at its default, so this run reads the content in place instead of a
  // copy.
  Options options;
  options.checkContent = true;
  std::ostringstream out, err;
  EXPECT_EQ(RunContentCheck(options, out, err), 0) << err.str();
  EXPECT_THAT(err.str(), IsEmpty());
}

}  // namespace
}  // namespace rw
