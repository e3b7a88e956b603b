/*
 * Binds text names to member pointers for three component types, then adds those types to a
 * registry. Each Describe fills the Schema of its own class, and RegisterPlayerComponents ties the
 * classes to their registered names. The compiler checks the member pointers but not the text
 * beside them, so a misspelt name still builds.
 */
#include "player/player_components.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/kill_tally.h"
#include "player/player.h"
#include "player/vitals_feedback.h"
#include "weapons/player_shoot.h"

namespace rw {

// Lists fields first and callable methods last. State that has no entry here, such as
// contentErrors_, cannot be reached by name through this schema.
void Player::Describe(Schema<Player>& s) {
  s.Field("health", &Player::health);
  s.Field("dead", &Player::dead);
  s.Field("regenerateHealth", &Player::regenerateHealth);
  s.Field("regenerateHealthDelay", &Player::regenerateHealthDelay);
  s.Field("healthText", &Player::healthText);
  s.Field("disableOnDeath", &Player::disableOnDeath);
  s.Field("playerRb", &Player::playerRb);
  s.Field("playerShoot", &Player::playerShoot);
  s.Field("playerAnimator", &Player::playerAnimator);
  s.Field("playerHeadAnimator", &Player::playerHeadAnimator);
  s.Field("canvasAnimator", &Player::canvasAnimator);
  s.Field("playerCanvas", &Player::playerCanvas);
  s.Field("shootJoystick", &Player::shootJoystick);
  s.Field("openGarageButton", &Player::openGarageButton);
  s.Field("pickupWeaponButton", &Player::pickupWeaponButton);
  s.Field("pickupLadderButton", &Player::pickupLadderButton);
  s.Field("callForHelpButton", &Player::callForHelpButton);
  // Doubles as the carrying state: PickUpLadder shows or hides this object, and CarriesLadder
  // reads its active flag instead of a separate bool.
  s.Field("ladder", &Player::ladder);
  // Refers to the step's scene object, not to its ObjectiveEvent; CurrentEvent looks the component
  // up whenever an action runs.
  s.Field("lastEvent", &Player::lastEvent);
  s.Field("healthBar", &Player::healthBar);
  s.Field("points", &Player::points);
  s.Field("pointText", &Player::pointText);
  s.Field("addPointsPrefab", &Player::addPointsPrefab);
  s.Field("subtractPointPrefab", &Player::subtractPointPrefab);
  s.Field("addPointsHolder", &Player::addPointsHolder);
  s.Field("respawned", &Player::respawned);
  s.Field("weaponToPickup", &Player::weaponToPickup);
  s.Field("weaponTypeToPickup", &Player::weaponTypeToPickup);
  s.Field("objectiveText", &Player::objectiveText);
  s.Field("eventPickup", &Player::eventPickup);
  s.Field("zombiesKilled", &Player::zombiesKilled);
  s.Field("headShots", &Player::headShots);
  s.Field("waves", &Player::waves);
  s.Field("statisticsText1", &Player::statisticsText1);
  s.Field("statisticsText2", &Player::statisticsText2);
  s.Field("statisticsText3", &Player::statisticsText3);
  s.Field("moneyEarnedText", &Player::moneyEarnedText);
  s.Field("cratesEarnedText", &Player::cratesEarnedText);
  s.Field("tutorialNow", &Player::tutorialNow);
  s.Field("baricadeButton", &Player::baricadeButton);
  s.Field("lastBaricade", &Player::lastBaricade);
  s.Field("adaptiveSurvivalPlayer", &Player::adaptiveSurvivalPlayer);
  // One letter away from "pointText" above, yet a separate member, so check both the text and the
  // pointer when editing either entry.
  s.Field("pointsText", &Player::pointsText);
  s.Field("pointsIndicator", &Player::pointsIndicator);
  // CheckContent reports its findings under this same text, so a rename has to be made in both
  // places.
  s.Field("maleHurt", &Player::maleHurt);
  s.Field("hurtSource", &Player::hurtSource);
  s.Field("deathMusic", &Player::deathMusic);
  s.Field("openGateSound", &Player::openGateSound);
  s.Field("moneyEarned", &Player::moneyEarned);
  s.Field("cratesEarned", &Player::cratesEarned);
  s.Method("RequestRespawn", &Player::RequestRespawn);
  s.Method("Respawn", &Player::Respawn);
  s.Method("ResetLevel", &Player::ResetLevel);
  s.Method("ReturnToMenu", &Player::ReturnToMenu);
  s.Method("TakeDamage", &Player::TakeDamage);
  s.Method("OpenGarage", &Player::OpenGarage);
  // Takes a bool, unlike OpenGarage and CallForHelp: true picks the ladder up, false puts it down.
  s.Method("PickUpLadder", &Player::PickUpLadder);
  s.Method("CallForHelp", &Player::CallForHelp);
  s.Method("OpenBarricade", &Player::OpenBarricade);
}

// Covers the references and tuning values. The previous health, marker age, pulse clock and zombie
// list are left out, so they begin from their in-class initialisers.
void VitalsFeedback::Describe(Schema<VitalsFeedback>& s) {
  s.Field("player", &VitalsFeedback::player);
  s.Field("lowHealthPulse", &VitalsFeedback::lowHealthPulse);
  s.Field("damageMarker", &VitalsFeedback::damageMarker);
  // ShowPulse raises values below 1 to 1, which keeps its division by the threshold valid.
  s.Field("lowHealthThreshold", &VitalsFeedback::lowHealthThreshold);
  s.Field("markerRadius", &VitalsFeedback::markerRadius);
  s.Field("markerSeconds", &VitalsFeedback::markerSeconds);
  s.Field("attackerReach", &VitalsFeedback::attackerReach);
}

void KillTally::Describe(Schema<KillTally>& s) {
  s.Field("player", &KillTally::player);
  s.Field("kills", &KillTally::kills);
  // Player has an entry with the same text; the two do not clash because each goes into the Schema
  // of its own class.
  s.Field("headShots", &KillTally::headShots);
  s.Field("popScale", &KillTally::popScale);
  s.Field("popSeconds", &KillTally::popSeconds);
}

// Each name is given apart from its type, so renaming a class leaves the registered name as it was
// until the text is changed too.
void RegisterPlayerComponents(ComponentRegistry& registry) {
  registry.Add<Player>("Player");
  registry.Add<VitalsFeedback>("VitalsFeedback");
  registry.Add<KillTally>("KillTally");
}

}  // namespace rw
