/*
 * Binds a component method to an argument that is checked once, so a mismatch shows when the event
 * is built rather than when it fires.
 */
#include "platform/schema/ui_event.h"

#include <stdexcept>

#include "platform/scene.h"

namespace rw {

UiEvent::UiEvent(Component& receiver, const MethodInfo& method, MethodArgument argument)
    : receiver_(&receiver), method_(&method), argument_(std::move(argument)) {
  if (!Matches(method.argument, argument_)) {
    throw std::invalid_argument("method '" + method.name + "' takes " +
                                ArgumentKindName(method.argument));
  }
}

void UiEvent::Invoke() const {
  // Resolved anew at each call.
  Component* receiver = receiver_.get();
  if (!receiver || !method_) return;
  method_->invoke(*receiver, argument_);
}

}  // namespace rw
