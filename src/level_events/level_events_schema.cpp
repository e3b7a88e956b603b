#include "level_events/level_events_components.h"
#include "level_events/look_at.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace rw {

void LookAt::Describe(Schema<LookAt>& s) {
  s.Field("player", &LookAt::player);
  s.Field("distText", &LookAt::distText);
  s.Field("distance", &LookAt::distance);
  s.Field("image", &LookAt::image);
  s.Field("disableDist", &LookAt::disableDist);
  s.Field("survivalClear", &LookAt::survivalClear);
}

void RegisterLevelEventComponents(ComponentRegistry& registry) {
  registry.Add<LookAt>("LookAt");
}

}  // namespace rw
