/*
 * Ties the names used in authored content to the UI components' members, enum values and callable
 * methods. The enum tables come first, then each component's Describe function, and last the
 * registration that makes the component types known by name. The quoted names are what content
 * refers to, so renaming one breaks content that uses it, while a C++ member can be renamed
 * freely.
 */
#include "platform/joystick.h"
#include "platform/rendering/render_assets.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace rw {

// A specialisation has to be declared before the first use that would instantiate it, so the enum
// tables stay above the Describe functions. An enumerator added to TextAnchor needs a row here to
// have a name, and its position in the enum matters to UiPaint::Text, which derives column and row
// from it.
template <>
struct EnumTraits<TextAnchor> {
  static constexpr EnumName<TextAnchor> kNames[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
};

template <>
struct EnumTraits<Image::Type> {
  static constexpr EnumName<Image::Type> kNames[] = {{"Simple", Image::Type::Simple},
                                                     {"Filled", Image::Type::Filled}};
};

template <>
struct EnumTraits<FillMethod> {
  static constexpr EnumName<FillMethod> kNames[] = {{"Horizontal", FillMethod::Horizontal},
                                                    {"Vertical", FillMethod::Vertical},
                                                    {"Radial360", FillMethod::Radial360}};
};

template <>
struct EnumTraits<AxisOptions> {
  static constexpr EnumName<AxisOptions> kNames[] = {{"Both", AxisOptions::Both},
                                                     {"Horizontal", AxisOptions::Horizontal},
                                                     {"Vertical", AxisOptions::Vertical}};
};

void RectTransform::Describe(Schema<RectTransform>& s) {
  // A slider overwrites the x of both anchors on its fill and handle when enabled, so values
  // authored there for those two do not last.
  s.Field("anchorMin", &RectTransform::anchorMin);
  s.Field("anchorMax", &RectTransform::anchorMax);
  s.Field("pivot", &RectTransform::pivot);
  s.Field("anchoredPosition", &RectTransform::anchoredPosition);
  s.Field("sizeDelta", &RectTransform::sizeDelta);
}

void Canvas::Describe(Schema<Canvas>& s) {
  s.Field("referenceResolution", &Canvas::referenceResolution);
  s.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  // Compared before hierarchy order when canvases are drawn, and only between outermost canvases;
  // on a nested one it has no effect on the draw order.
  s.Field("sortingOrder", &Canvas::sortingOrder);
}

void Graphic::Describe(Schema<Graphic>& s) {
  s.Field("color", &Graphic::color);
  s.Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::Describe(Schema<Image>& s) {
  // Brings in the fields Graphic describes, so colour and raycastTarget are not repeated here.
  s.Inherit<Graphic>();
  s.Field("sprite", &Image::sprite);
  s.Field("type", &Image::type);
  s.Field("fillMethod", &Image::fillMethod);
  s.Field("fillAmount", &Image::fillAmount);
  s.Field("fillOrigin", &Image::fillOrigin);
  s.Field("fillClockwise", &Image::fillClockwise);
}

void Text::Describe(Schema<Text>& s) {
  s.Inherit<Graphic>();
  s.Field("text", &Text::text);
  // Must be above 0 for anything to show, as UiPaint::Text skips sizes of 0 or less.
  s.Field("fontSize", &Text::fontSize);
  s.Field("alignment", &Text::alignment);
  // When false, lines break only at newlines in the text.
  s.Field("wrap", &Text::wrap);
}

void Button::Describe(Schema<Button>& s) {
  s.Field("interactable", &Button::interactable);
  s.Field("targetGraphic", &Button::targetGraphic);
  s.Field("normalColor", &Button::normalColor);
  s.Field("highlightedColor", &Button::highlightedColor);
  s.Field("pressedColor", &Button::pressedColor);
  s.Field("disabledColor", &Button::disabledColor);
  s.Field("onClick", &Button::onClick);
}

void Slider::Describe(Schema<Slider>& s) {
  s.Field("fillRect", &Slider::fillRect);
  s.Field("handleRect", &Slider::handleRect);
  s.Field("minValue", &Slider::minValue);
  s.Field("maxValue", &Slider::maxValue);
  s.Field("wholeNumbers", &Slider::wholeNumbers);
  // Ignored while wholeNumbers is set.
  s.Field("step", &Slider::step);
  s.Field("interactable", &Slider::interactable);
  // Bound to the stored number itself, not to SetValue, so writing it neither calls handlers nor
  // moves the visuals. An authored value outside the limits is constrained when read, and OnEnable
  // brings the fill and handle in line.
  s.Field("value", &Slider::value_);
  s.Field("onValueChanged", &Slider::onValueChanged);
  // Takes a float, so one slider's onValueChanged can drive another: the new value replaces the
  // authored argument.
  s.Method("SetValue", &Slider::SetValue);
}

void Dropdown::Describe(Schema<Dropdown>& s) {
  s.Inherit<Graphic>();
  s.Field("options", &Dropdown::options);
  s.Field("captionText", &Dropdown::captionText);
  s.Field("interactable", &Dropdown::interactable);
  s.Field("listColor", &Dropdown::listColor);
  s.Field("chosenColor", &Dropdown::chosenColor);
  s.Field("optionTextColor", &Dropdown::optionTextColor);
  // Like the slider's, this names the stored member directly, so a write through it does not run
  // SetValue.
  s.Field("value", &Dropdown::value_);
  s.Field("onValueChanged", &Dropdown::onValueChanged);
  s.Method("SetValue", &Dropdown::SetValue);
  s.Method("Show", &Dropdown::Show);
  s.Method("Hide", &Dropdown::Hide);
}

void Joystick::Describe(Schema<Joystick>& s) {
  s.Field("handleLimit", &Joystick::handleLimit);
  s.Field("deadZone", &Joystick::deadZone);
  s.Field("axisOptions", &Joystick::axisOptions);
  s.Field("background", &Joystick::background);
  s.Field("handle", &Joystick::handle);
}

// A component type needs a line here as well as its Describe function. Graphic is left out,
// serving as a base for others, and Joystick is described above but not added by this function.
void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Add<RectTransform>("RectTransform");
  registry.Add<Canvas>("Canvas");
  registry.Add<Image>("Image");
  registry.Add<Text>("Text");
  registry.Add<Button>("Button");
  registry.Add<Slider>("Slider");
  registry.Add<Dropdown>("Dropdown");
}

}  // namespace rw
