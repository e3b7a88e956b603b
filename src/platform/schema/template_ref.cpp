/*
 * Copies templates into a scene in two stages: the tree is built dormant, then Awaken brings it to
 * life. Between the two stages a world pose can be set, so the copy's callbacks already run in the
 * right place. Templates assembled in code go the same way, through a stored function that fills
 * in an empty dormant root.
 */
#include "platform/schema/template_ref.h"

#include "platform/scene.h"

namespace rw {
namespace {

class BuiltTemplate final : public ObjectTemplate {
 public:
  BuiltTemplate(std::string name, std::function<void(SceneObject&)> build)
      : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& name() const override { return name_; }
  SceneObject& BuildDormant(Scene& scene, Transform* parent) const override {
    SceneObject& root = scene.CreateDormantObject(name_, parent);
    build_(root);
    return root;
  }

 private:
  std::string name_;
  std::function<void(SceneObject&)> build_;
};

}  // namespace

TemplateRef TemplateRef::FromBuilder(std::string name, std::function<void(SceneObject&)> build) {
  return TemplateRef(std::make_shared<BuiltTemplate>(std::move(name), std::move(build)));
}

const std::string& TemplateRef::name() const {
  static const std::string kNone;
  // An empty handle still has to return a reference, so it gets a static string that outlives the
  // call.
  return source_ ? source_->name() : kNone;
}

SceneObject* Instantiate(Scene& scene, const TemplateRef& source, Vector3 position,
                         Quaternion rotation, Transform* parent) {
  if (!source) return nullptr;
  SceneObject& copy = source.get()->BuildDormant(scene, parent);
  copy.transform.SetPosition(position);
  copy.transform.SetRotation(rotation);
  scene.Awaken(copy);
  return &copy;
}

SceneObject* Instantiate(Scene& scene, const TemplateRef& source, Transform* parent) {
  if (!source) return nullptr;
  SceneObject& copy = source.get()->BuildDormant(scene, parent);
  scene.Awaken(copy);
  return &copy;
}

}  // namespace rw
