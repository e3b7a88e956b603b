#include "platform/scheduling.h"

#include <array>
#include <cstddef>
#include <new>

namespace rw {

namespace {

// Frames are pooled by size in steps of kGrain bytes; bigger ones go to the heap. A pool
// keeps what it once held, which is the most routines that were ever waiting at once.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kPooledClasses = 16;

struct FreeFrame {
  FreeFrame* next;
};

thread_local std::array<FreeFrame*, kPooledClasses> freeFrames{};

std::size_t ClassOf(std::size_t size) {
  return (size + kGrain - 1) / kGrain - 1;
}

// Under the address sanitizer frames come and go from the heap, so it still sees a routine
// touched after its end.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t sizeClass = ClassOf(size);
  if (!kPooling || sizeClass >= kPooledClasses) return ::operator new(size);
  if (FreeFrame* frame = freeFrames[sizeClass]) {
    freeFrames[sizeClass] = frame->next;
    return frame;
  }
  return ::operator new((sizeClass + 1) * kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t sizeClass = ClassOf(size);
  if (!kPooling || sizeClass >= kPooledClasses) {
    ::operator delete(frame);
    return;
  }
  freeFrames[sizeClass] = new (frame) FreeFrame{freeFrames[sizeClass]};
}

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

void WaitSeconds::await_suspend(coro::coroutine_handle<Routine::promise_type> routine) const {
  auto& promise = routine.promise();
  promise.scheduler->WaitFor(promise.self, seconds);
}

void NextFrame::await_suspend(coro::coroutine_handle<Routine::promise_type> routine) const {
  auto& promise = routine.promise();
  promise.scheduler->WaitNextFrame(promise.self);
}

void EndOfFrame::await_suspend(coro::coroutine_handle<Routine::promise_type> routine) const {
  auto& promise = routine.promise();
  promise.scheduler->WaitEndOfFrame(promise.self);
}

}  // namespace rw
