/*
 * Turns the state of a running scene into JSON, one snapshot per call to Capture. Capture walks
 * the object tree from each root for texts and screen elements, then has one helper build each
 * remaining section. The pointer, scene, player and wave helpers return null when what they read
 * is absent, so those keys are still present in the snapshot. Snapshots are held as compact text,
 * and Text parses them back into one indented document that Write puts in a file.
 */
#include "app/dump.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/object_path.h"
#include "controls/rigidbody_first_person_controller.h"
#include "platform/input.h"
#include "platform/preferences.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/ui.h"
#include "player/player.h"
#include "player/wave_counter.h"
#include "state/preference_keys.h"
#include "waves/zombie_spawner_manager.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"

namespace rw {
namespace {

using Json = nlohmann::ordered_json;

void CollectTexts(const SceneObject& object, Json& out) {
  // Returning here skips the whole subtree, which is right because nothing below an inactive
  // object is active in the hierarchy.
  if (!object.activeInHierarchy()) return;
  // Only the text's own alpha is tested here, while the element list also multiplies in the tint.
  // A label tinted fully transparent therefore appears under "texts" but not under "ui".
  if (const Text* text = object.GetComponent<Text>();
      text && text->isActiveAndEnabled() && !text->text.empty() && text->color.a > 0) {
    out.push_back({{"path", ObjectPath(object)}, {"text", text->text}});
  }
  for (const SceneObject* child : object.transform.children()) CollectTexts(*child, out);
}

// Hundredths are finer than a player can see and keep the numbers readable.
double Rounded(float value) {
  // 0.126 becomes 12.6, then 13, then 0.13. Widening to double before dividing matters: a float
  // result would print with a tail of stray digits.
  return std::nearbyint(static_cast<double>(value) * 100) / 100;
}

Json Colour(const Graphic& graphic) {
  // Multiplied channel by channel: alpha 0.5 under a tint of alpha 0.5 is written as 0.25.
  const Vector4 drawn = graphic.color * graphic.tint;
  return {Rounded(drawn.r), Rounded(drawn.g), Rounded(drawn.b), Rounded(drawn.a)};
}

Json RectOnScreen(const Rect& rect) {
  // Written as corner then size, not as two corners. The y axis points up in this file, so the
  // corner is the lower left one.
  return {Rounded(rect.min.x), Rounded(rect.min.y), Rounded(rect.size().x), Rounded(rect.size().y)};
}

constexpr float kWidestGlyph = 0.75f;  // advance per line height, capitals included

// Where a text's lines lie: its rectangle is often far larger than the lines, so whether
// two texts collide is told by the lines. Headless runs load no font, so the width is
// estimated from a generous average advance for capitals.
Rect LineBand(const Text& text, const Rect& area) {
  // Font size is in the canvas's units; the scale brings it to the screen units that the area is
  // in.
  const float lineHeight = text.fontSize * text.rectTransform()->screenScale().y;
  // Lines start at 1 because text without a break still fills one line. "AB\nCDE" gives 2 lines
  // and a longest of 3.
  std::size_t lines = 1, longest = 0, current = 0;
  // Reads bytes, not characters. UTF-8 continuation bytes have the form 10xxxxxx and are passed
  // over, so a two-byte letter such as "é" counts once.
  for (char c : text.text) {
    if (c == '\n') {
      ++lines;
      current = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // one per code point
      longest = std::max(longest, ++current);
    }
  }
  // Neither side may exceed the area. With a line height of 20, the two-line example above gives a
  // height of 40 and a width of 20 * 0.75 * 3 = 45.
  const float height = std::min(area.size().y, lineHeight * float(lines));
  const float width = std::min(area.size().x, lineHeight * kWidestGlyph * float(longest));
  // Relies on the alignment values running row by row, three to a row: 5 gives column 2 and row 1,
  // which is middle right. Reordering the enum would break both lines.
  const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
  // For an area from y 0 to 100 and a height of 40, the top is 100 for upper, 70 for middle and 40
  // for lower text.
  const float top = row == 0   ? area.max.y
                    : row == 1 ? area.center().y + height * 0.5f
                               : area.min.y + height;
  const float left = column == 0   ? area.min.x
                     : column == 1 ? area.center().x - width * 0.5f
                                   : area.max.x - width;
  return {{left, top - height}, {left + width, top}};
}

// An open list is drawn over everything, one row per option, where a tap chooses it.
Json OpenOptions(const Dropdown& list) {
  // Made an array explicitly so that a list without options is written as [] and not as null.
  Json rows = Json::array();
  for (int i = 0; i < static_cast<int>(list.options.size()); ++i) {
    rows.push_back({{"text", list.options[std::size_t(i)]},
                    {"rect", RectOnScreen(list.OptionRect(i))},
                    {"chosen", i == list.value()}});
  }
  return rows;
}

// What draws on the screen: active, enabled, not fully transparent, and for a label not
// empty. Images say how they are tinted and how much of them is filled.
void CollectShownElements(const SceneObject& object, Json& out) {
  if (!object.activeInHierarchy()) return;
  const Graphic* graphic = object.GetComponent<Graphic>();
  // Stays null when the object has no graphic. The test for shown checks it first, which guards
  // the uses of graphic after it.
  const RectTransform* rect = graphic ? graphic->rectTransform() : nullptr;
  // Casting a null pointer yields null, so this needs no check of its own.
  const Text* text = dynamic_cast<const Text*>(graphic);
  const bool shown = rect && graphic->isActiveAndEnabled() &&
                     graphic->color.a * graphic->tint.a > 0 && (!text || !text->text.empty());
  if (shown) {
    const Rect screen = rect->screenRect();
    Json element = {{"path", ObjectPath(object)}, {"rect", RectOnScreen(screen)}};
    if (const auto* image = dynamic_cast<const Image*>(graphic)) {
      element["color"] = Colour(*image);
      // The fill amount counts only for the filled type; other images are drawn whole and report
      // 1.
      element["fill"] = image->type == Image::Type::Filled ? Rounded(image->fillAmount) : 1.0;
    }
    if (text) element["lines"] = RectOnScreen(LineBand(*text, screen));
    // Options hang on the element of the dropdown's own object, so they are listed only if that
    // object also has a graphic that is shown.
    if (const auto* list = object.GetComponent<Dropdown>(); list && list->expanded()) {
      element["options"] = OpenOptions(*list);
    }
    // Added before the children are visited, so a parent comes ahead of its descendants in the
    // list.
    out.push_back(element);
  }
  for (const SceneObject* child : object.transform.children()) CollectShownElements(*child, out);
}

Json Pointer(Scene& scene) {
  const Input* input = Input::Of(scene);
  if (!input) return nullptr;
  return {{"locked", input->cursorLockState() == CursorLockMode::Locked},
          {"visible", input->cursorVisible()}};
}

Json SceneName(Scene& scene) {
  const SceneLoader* loader = SceneLoader::Of(scene);
  if (!loader || loader->activeSceneName().empty()) return nullptr;
  return loader->activeSceneName();
}

Json PlayerState(Scene& scene) {
  SceneObject* object = scene.FindWithTag("Player");
  // The component must sit on the tagged object itself; children are not searched.
  const Player* player = object ? object->GetComponent<Player>() : nullptr;
  if (!player) return nullptr;
  // Where zombies see the player: the body's centre, not the rig's origin at its feet.
  const Vector3 centre = player->BodyCentre();
  // The position keeps full precision, unlike the view and speed below, which are rounded.
  Json state = {{"health", player->health},
                {"dead", player->dead},
                {"respawned", player->respawned},
                {"zombiesKilled", player->zombiesKilled},
                {"headShots", player->headShots},
                {"waves", player->waves},
                {"points", player->points},
                {"moneyEarned", player->moneyEarned},
                {"position", {centre.x, centre.y, centre.z}}};
  // Loadout, view and movement are left out entirely, not set to null, when their component is
  // missing from the player object.
  if (const PlayerShoot* shoot = object->GetComponent<PlayerShoot>()) {
    Json loadout = {{"equippedWeapons", shoot->equippedWeapons},
                    {"currentWeaponSlot", shoot->currentWeaponSlot},
                    {"totalAmmo", shoot->totalAmmo},
                    {"medkits", shoot->totalHealthItems},
                    {"reloading", shoot->reloading},
                    {"healing", shoot->healing}};
    if (const PlayerWeapon* weapon = shoot->currentWeapon.get()) {
      loadout["currentWeapon"] = {{"id", weapon->weaponId},
                                  {"name", weapon->weaponName},
                                  {"ammoInMag", weapon->ammoInMag},
                                  {"magazineSize", weapon->magazineSize}};
    }
    state["loadout"] = loadout;
  }
  if (const auto* body = object->GetComponent<RigidbodyFirstPersonController>()) {
    // Signed pitch: negative looks up, as the look's clamp counts it.
    float pitch = body->cam ? body->cam->localEulerAngles().x : 0;
    // Euler angles may come as 0 to 360: 350 becomes -10, while 20 stays as it is.
    if (pitch > 180) pitch -= 360;
    const Vector3 velocity = body->Velocity();
    // Yaw is taken from the body and pitch from the camera, the two objects that each carry one
    // half of the look.
    state["view"] = {{"yaw", Rounded(EulerAngles(object->transform.rotation()).y)},
                     {"pitch", Rounded(pitch)}};
    // Horizontal speed only: a velocity of (3, -5, 4) gives 5, so falling or jumping does not
    // count.
    state["movement"] = {{"speed", Rounded(glm::length(Vector2{velocity.x, velocity.z}))},
                         {"running", body->movementSettings.Running()},
                         {"aiming", body->movementSettings.aiming}};
  }
  return state;
}

Json WaveState(Scene& scene) {
  SceneObject* object = scene.FindWithTag("ZombieSpawnerManager");
  // A tagged object without this component falls through to the second tag, whose counter offers
  // only the wave number.
  if (const auto* waves = object ? object->GetComponent<ZombieSpawnerManager>() : nullptr) {
    return {{"wave", waves->wave},
            {"totalZombieCount", waves->totalZombieCount},
            {"zombiesKilled", waves->zombiesKilled},
            {"zombieSpawnAmount", waves->zombieSpawnAmount}};
  }
  object = scene.FindWithTag("AdaptiveZombieSpawnerManager");
  if (const auto* counter = object ? object->GetComponent<WaveCounter>() : nullptr) {
    return {{"wave", counter->currentWave()}};
  }
  return nullptr;
}

Json StoreState(const PreferenceStore& store) {
  using namespace keys;
  Json values = Json::object();
  for (std::string_view key :
       {kMoney, kTargetFps, kGraphicsQuality, kPrimaryWeapon, kSecondaryWeapon, kMeleeWeapon,
        kAutomaticShoot, kFirstTimeSetup, kCrates, kMenuOpenAmount, kEnableAds, kHighscore,
        kFirstCrate, kCratesOpened, kTutorialComplete, kReviewedGame, kUnlockedWeaponsCount,
        kLastReward, kDebugTime}) {
    // Keys that are not stored are omitted, which tells an unset preference from a stored zero.
    // Each key belongs in the loop whose getter matches its type.
    if (store.HasKey(key)) values[std::string(key)] = store.GetInt(key);
  }
  for (std::string_view key : {kLookSensitivity, kAimSensitivity}) {
    if (store.HasKey(key)) values[std::string(key)] = store.GetFloat(key);
  }
  if (store.HasKey(kLastRewardTime)) {
    values[std::string(kLastRewardTime)] = store.GetString(kLastRewardTime);
  }
  // Weapon keys are numbered from 0, so a count of 3 reads indices 0, 1 and 2; an index with
  // nothing stored is skipped.
  for (int i = 0; i < store.GetInt(kUnlockedWeaponsCount); ++i) {
    const std::string key = UnlockedWeaponKey(i);
    if (store.HasKey(key)) values[key] = store.GetInt(key);
  }
  return values;
}

}  // namespace

void RunDump::Capture(Scene& scene, const PreferenceStore& preferences) {
  Json texts = Json::array();
  Json elements = Json::array();
  for (const SceneObject* root : scene.RootObjects()) {
    CollectTexts(*root, texts);
    CollectShownElements(*root, elements);
  }
  Json snapshot = {{"frame", scene.time().frameCount},
                   {"time", scene.time().time},
                   {"scene", SceneName(scene)},
                   {"texts", texts},
                   {"ui", elements},
                   {"pointer", Pointer(scene)},
                   {"player", PlayerState(scene)},
                   {"waves", WaveState(scene)},
                   {"preferences", StoreState(preferences)}};
  // Serialised at once, so later changes in the scene cannot alter it. The call expects valid
  // UTF-8 in every string.
  snapshots_.push_back(snapshot.dump());
}

std::string RunDump::Text() const {
  // Starts with an empty array, so a run without snapshots still gives a complete document.
  Json document = {{"snapshots", Json::array()}};
  for (const std::string& snapshot : snapshots_) {
    // Parsed again so that each snapshot nests as an object; added as it is, it would become one
    // long escaped string.
    document["snapshots"].push_back(Json::parse(snapshot));
  }
  return document.dump(2) + "\n";
}

bool RunDump::Write(const std::filesystem::path& file, std::string& error) const {
  std::ofstream out(file);
  if (out) out << Text();
  // Tested after the write, so this one branch covers a file that did not open as well as a write
  // that failed.
  if (!out) {
    error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace rw
