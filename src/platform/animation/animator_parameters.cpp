/*
 * Reads and writes controller parameters by name and type. Setters use the non-const Find, which
 * takes up a newly assigned controller first; getters are const and cannot do that, so the value
 * getters fall back to the controller's defaults until it is taken up.
 */
#include <cmath>

#include "platform/animation.h"

namespace rw {

Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
  // Binding resets parameters to their defaults, so it must come before the write; a value set
  // ahead of the first update would otherwise be lost.
  Bind();
  if (!bound_ || broken_) return nullptr;
  const int index = bound_->FindParameter(name);
  // Parameters are stored in the controller's order, so one index serves both lists.
  if (index < 0 || bound_->parameters[std::size_t(index)].type != type) return nullptr;
  return &parameters_[std::size_t(index)];
}

const Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  // When a different controller has been assigned but not taken up, the stored values still belong
  // to the old one and must not be read.
  if (!bound_ || bound_ != controller || broken_) return nullptr;
  const int index = bound_->FindParameter(name);
  if (index < 0 || bound_->parameters[std::size_t(index)].type != type) return nullptr;
  return &parameters_[std::size_t(index)];
}

namespace {

/// A parameter of a controller not yet taken up reads as its default.
float DefaultOf(const AnimatorController* controller, std::string_view name,
                AnimatorParameterType type) {
  if (!controller) return 0;
  const int index = controller->FindParameter(name);
  if (index < 0 || controller->parameters[std::size_t(index)].type != type) return 0;
  return controller->parameters[std::size_t(index)].defaultValue;
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = Find(name, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Bool);
  return (p ? p->value : DefaultOf(controller.get(), name, AnimatorParameterType::Bool)) != 0;
}

void Animator::SetTrigger(std::string_view name) {
  if (Parameter* p = Find(name, AnimatorParameterType::Trigger)) p->value = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = Find(name, AnimatorParameterType::Trigger)) p->value = 0.0f;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Trigger);
  return p && p->value != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
  // A float holds whole numbers exactly up to 16,777,216, and GetInteger casts them back
  // unchanged.
  if (Parameter* p = Find(name, AnimatorParameterType::Int)) p->value = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Int);
  return static_cast<int>(p ? p->value
                            : DefaultOf(controller.get(), name, AnimatorParameterType::Int));
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = Find(name, AnimatorParameterType::Float)) p->value = value;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  Parameter* p = Find(name, AnimatorParameterType::Float);
  if (!p) return;
  if (dampTime <= 0) {
    p->value = value;
    return;
  }
  // With dampTime and deltaTime both 0.1, keep is about 0.37, so a value going from 0 to 1 reaches
  // about 0.63; two steps of 0.05 end at the same place. A negative deltaTime leaves the value as
  // it is.
  const float keep = std::exp(-std::max(deltaTime, 0.0f) / dampTime);
  p->value = value + (p->value - value) * keep;
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Float);
  return p ? p->value : DefaultOf(controller.get(), name, AnimatorParameterType::Float);
}

bool Animator::HasParameter(std::string_view name) const {
  // Asks the assigned controller directly, whatever the parameter's type, so it answers before
  // binding too.
  return controller && controller->FindParameter(name) >= 0;
}

}  // namespace rw
