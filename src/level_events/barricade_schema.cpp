/*
 * Names the barricade's content fields, registers the component and checks placed barricades for
 * mistakes. The checks in CheckContent are independent, so one barricade can produce several
 * findings.
 */
#include "level_events/barricade.h"
#include "level_events/barricade_components.h"
#include "platform/physics.h"
#include "platform/schema.h"

namespace rw {

void Barricade::Describe(Schema<Barricade>& s) {
  s.Field("disable", &Barricade::disable);
  s.Field("cost", &Barricade::cost);
  s.Field("destroyObj", &Barricade::destroyObj);
}

void Barricade::CheckContent(const Barricade& barricade, ContentFindings& findings) {
  // Uses the same search as DisableCollider, so a missing box is found here instead of after the
  // player has bought the barricade.
  if (!barricade.BlockingCollider()) {
    findings.Report(barricade, "BoxCollider",
                    "has no solid box collider at or below it: nothing blocks the way it bars, "
                    "and buying it opens nothing");
  }
  // A cost of 0 passes; -1 is reported as "is -1; a price is 0 or more".
  if (barricade.cost < 0) {
    findings.Report(barricade, "cost",
                    "is " + std::to_string(barricade.cost) + "; a price is 0 or more");
  }
  if (!barricade.object().CompareTag("SurvivalBaricade")) {
    findings.Report(barricade, "tag",
                    "the object is tagged \"" + barricade.object().tag() +
                        "\"; the player is offered only barricades tagged \"SurvivalBaricade\"");
  }
}

void RegisterBarricadeComponents(ComponentRegistry& registry) {
  registry.Add<Barricade>("Barricade");
}

}  // namespace rw
