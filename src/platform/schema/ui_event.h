#pragma once

#include "platform/scene/ref.h"
#include "platform/schema/method.h"

namespace rw {

/// An authored call to a component method, such as a button's click action:
/// {"target": "@Menu", "component": "MenuManager", "method": "PlayGame", "args": ["Yard"]}.
class UiEvent {
 public:
  UiEvent() = default;
  /// Throws std::invalid_argument when `argument` is not what `method` takes.
  UiEvent(Component& receiver, const MethodInfo& method, MethodArgument argument = {});

  /// Calls the method; does nothing when unbound or once the receiver's object is gone.
  void Invoke() const;

  Component* receiver() const { return receiver_.get(); }
  const MethodInfo* method() const { return method_; }
  const MethodArgument& argument() const { return argument_; }

 private:
  Ref<Component> receiver_;
  const MethodInfo* method_ = nullptr;
  MethodArgument argument_;
};

}  // namespace rw
