/*
 * Finds a UI object, taps its centre and steps the world.
 */
#include "support/ui_taps.h"

#include "platform/ui.h"

namespace rw::testing {

bool TapShown(World& world, ScriptedInput& input, std::string_view path, int frames) {
  SceneObject* target = world.scene().Find(path);
  const RectTransform* rect = target ? target->GetComponent<RectTransform>() : nullptr;
  // The null check comes first: a missing target also leaves rect null.
  if (!rect || !target->activeInHierarchy()) return false;
  input.Tap(0, rect->screenRect().center(), world.scene().time().unscaledTime, 0.05);
  world.Step(frames);
  return true;
}

}  // namespace rw::testing
