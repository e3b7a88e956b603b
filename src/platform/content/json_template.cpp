#include "platform/content/blueprint_builder.h"
#include "platform/content/template_store.h"

namespace rw::content {

SceneObject& JsonTemplate::BuildDormant(Scene& scene, Transform* parent) const {
  // Copies are made through a handle, and every handle owns the store.
  std::shared_ptr<TemplateStore> store = store_.lock();
  BlueprintBuilder builder(registry_, store, {root.get()}, parent, false);
  builder.Build(scene, builder.workCount());
  return *scene.Resolve(builder.BuiltTops().front());
}

}  // namespace rw::content
