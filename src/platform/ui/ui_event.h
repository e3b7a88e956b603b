#pragma once

#include <functional>
#include <vector>

namespace rw {

/// The handlers a UI control calls, in the order they were added.
template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void AddListener(Handler handler) { handlers_.push_back(std::move(handler)); }
  void RemoveAllListeners() { handlers_.clear(); }
  std::size_t listenerCount() const { return handlers_.size(); }

  /// Calls every handler; one added or removed by a handler takes effect from the next call.
  void Invoke(Args... args) const {
    const std::vector<Handler> current = handlers_;
    for (const Handler& handler : current) handler(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace rw
