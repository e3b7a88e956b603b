/*
 * Creates scene objects that start with a RectTransform; a null parent leaves the object without
 * one, which is how a canvas is made.
 */
#include "platform/scene.h"
#include "platform/ui.h"

namespace rw {

RectTransform& CreateUiObject(Scene& scene, std::string name, RectTransform* parent) {
  SceneObject& object =
      scene.CreateObject(std::move(name), parent ? &parent->object().transform : nullptr);
  return object.AddComponent<RectTransform>();
}

Canvas& CreateCanvas(Scene& scene, std::string name) {
  return CreateUiObject(scene, std::move(name)).object().AddComponent<Canvas>();
}

}  // namespace rw
