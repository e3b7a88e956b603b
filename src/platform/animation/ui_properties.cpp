#include "platform/animation/ui_properties.h"

#include "platform/animation.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rw::animation_detail {
namespace {

/// Access to a Vector4 colour on component `C`.
template <class C>
AnimatedPropertyAccess ColorOf() {
  return {[](SceneObject& target, const Vector4& value) {
            if (C* graphic = target.GetComponent<C>()) graphic->color = value;
          },
          [](const SceneObject& target) -> std::optional<Vector4> {
            if (const C* graphic = target.GetComponent<C>()) return graphic->color;
            return std::nullopt;
          }};
}

/// Access to a Vector2 member of the RectTransform.
template <Vector2 RectTransform::*Member>
AnimatedPropertyAccess RectValue() {
  return {[](SceneObject& target, const Vector4& value) {
            if (auto* rect = target.GetComponent<RectTransform>()) rect->*Member = Vector2(value);
          },
          [](const SceneObject& target) -> std::optional<Vector4> {
            if (const auto* rect = target.GetComponent<RectTransform>()) {
              return Vector4((rect->*Member).x, (rect->*Member).y, 0, 0);
            }
            return std::nullopt;
          }};
}

}  // namespace

void RegisterUiProperties(Animation& animation) {
  animation.RegisterProperty("Graphic.color", ColorOf<Graphic>());
  animation.RegisterProperty("Image.color", ColorOf<Image>());
  animation.RegisterProperty("Text.color", ColorOf<Text>());
  animation.RegisterProperty("Image.fillAmount",
                             {[](SceneObject& target, const Vector4& value) {
                                if (auto* image = target.GetComponent<Image>())
                                  image->fillAmount = value.x;
                              },
                              [](const SceneObject& target) -> std::optional<Vector4> {
                                if (const auto* image = target.GetComponent<Image>()) {
                                  return Vector4(float(image->fillAmount), 0, 0, 0);
                                }
                                return std::nullopt;
                              }});
  animation.RegisterProperty("RectTransform.anchoredPosition",
                             RectValue<&RectTransform::anchoredPosition>());
  animation.RegisterProperty("RectTransform.sizeDelta", RectValue<&RectTransform::sizeDelta>());
}

}  // namespace rw::animation_detail
