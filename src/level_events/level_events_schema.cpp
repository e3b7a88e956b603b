/*
 * Ties the members of the scripted-level components to their field names and registers each
 * component type by name. Most entries belong to PlayerEvent, whose flags choose what a step does
 * and whose references link it to the objects it wakes.
 */
#include "level_events/end_game.h"
#include "level_events/level_events_components.h"
#include "level_events/look_at.h"
#include "level_events/player_event.h"
#include "level_events/rotate_helicopter_blade.h"
#include "level_events/ui_marker.h"
#include "platform/schema.h"
#include "platform/ui.h"
#include "player/player.h"
#include "weapons/player_shoot.h"

namespace rw {

void PlayerEvent::Describe(Schema<PlayerEvent>& s) {
  using E = PlayerEvent;
  // OnCreate replaces both references with the components of the object tagged "Player" whenever
  // it finds one.
  s.Field("player", &E::player);
  s.Field("playerShoot", &E::playerShoot);
  // The order of entries sets no precedence: with weaponPickup and openGarageDoor both true,
  // PlayerEvent::kind() picks the garage door.
  s.Field("weaponPickup", &E::weaponPickup);
  s.Field("weapon", &E::weapon);
  s.Field("weaponType", &E::weaponType);
  s.Field("openGarageDoor", &E::openGarageDoor);
  s.Field("pickupLadder", &E::pickupLadder);
  s.Field("dropLadder", &E::dropLadder);
  s.Field("callForHelp", &E::callForHelp);
  // The flag makes the step a hold-out; objectToActivate, next, is the object that hold-out
  // switches on.
  s.Field("activateObject", &E::activateObject);
  s.Field("objectToActivate", &E::objectToActivate);
  s.Field("activateSwitchButton", &E::activateSwitchButton);
  s.Field("activateShootButton", &E::activateShootButton);
  s.Field("objectiveDesc", &E::objectiveDesc);
  s.Field("onCollide", &E::onCollide);
  s.Field("keepObjectiveText", &E::keepObjectiveText);
  s.Field("delayedObjectiveIdentifier", &E::delayedObjectiveIdentifier);
  s.Field("delayObjectiveTime", &E::delayObjectiveTime);
  s.Field("delayedText", &E::delayedText);
  s.Field("nextEvent", &E::nextEvent);
  s.Field("dropLadderGameObject", &E::dropLadderGameObject);
  s.Method("activateEvent", &E::activateEvent);
}

// Nothing to set: the scene it loads is fixed in code, and finished_ is run-time state.
void EndGame::Describe(Schema<EndGame>&) {}

void LookAt::Describe(Schema<LookAt>& s) {
  s.Field("player", &LookAt::player);
  s.Field("distText", &LookAt::distText);
  // The Transform of the point measured to, not a length; the limit in metres is disableDist.
  s.Field("distance", &LookAt::distance);
  s.Field("image", &LookAt::image);
  s.Field("disableDist", &LookAt::disableDist);
  // Changes only the label; the image still follows the distance and facing tests.
  s.Field("survivalClear", &LookAt::survivalClear);
}

void UIMarker::Describe(Schema<UIMarker>& s) {
  s.Field("target", &UIMarker::target);
  s.Field("canvasRect", &UIMarker::canvasRect);
  s.Field("offset", &UIMarker::offset);
  s.Field("rect", &UIMarker::rect);
}

void RotateHelicopterBlade::Describe(Schema<RotateHelicopterBlade>& s) {
  s.Field("speed", &RotateHelicopterBlade::speed);
}

void RegisterLevelEventComponents(ComponentRegistry& registry) {
  registry.Add<PlayerEvent>("PlayerEvent");
  registry.Add<EndGame>("EndGame");
  registry.Add<LookAt>("LookAt");
  registry.Add<UIMarker>("UIMarker");
  registry.Add<RotateHelicopterBlade>("RotateHelicopterBlade");
}

}  // namespace rw
