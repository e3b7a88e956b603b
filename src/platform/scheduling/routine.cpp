#include "platform/scheduling.h"

namespace rw {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> routine) const {
  auto& promise = routine.promise();
  promise.scheduler->WaitFor(promise.self, seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> routine) const {
  auto& promise = routine.promise();
  promise.scheduler->WaitNextFrame(promise.self);
}

void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> routine) const {
  auto& promise = routine.promise();
  promise.scheduler->WaitEndOfFrame(promise.self);
}

}  // namespace rw
