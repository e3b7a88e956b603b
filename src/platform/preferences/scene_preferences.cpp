/*
 * Gives access to the preference store a scene's system lends, or null without one.
 */
#include "platform/preferences.h"
#include "platform/scene.h"

namespace rw {

PreferenceStore* PreferenceStore::Of(const Scene& scene) {
  ScenePreferences* lent = scene.FindSystem<ScenePreferences>();
  return lent ? &lent->store() : nullptr;
}

}  // namespace rw
