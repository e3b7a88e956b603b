#pragma once

// The coroutine library under one name: C++20's <coroutine>, or the experimental one that
// older standard libraries (the browser toolchain's) still ship in its place.

#if __has_include(<coroutine>)
#include <coroutine>
namespace rw::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace rw::coro
#else
#include <experimental/coroutine>
namespace rw::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace rw::coro
#endif
