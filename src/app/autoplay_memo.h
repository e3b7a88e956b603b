#pragma once

// What the bot keeps about each zombie, in a list that keeps its room: zombies come and go
// all game long, and a map would take and free a node for every one of them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene.h"

namespace rw {

template <class T>
class ZombieMemo {
 public:
  /// Room for the zombies of a big wave, taken when the bot starts.
  static constexpr std::size_t kRoom = 64;
  ZombieMemo() { entries_.reserve(kRoom); }

  /// Null when nothing is kept for `zombie`.
  T* Find(const SceneObject& zombie) {
    for (Entry& entry : entries_) {
      if (entry.key == zombie.creationOrder()) return &entry.value;
    }
    return nullptr;
  }
  /// What is kept for `zombie`, `value` when there was nothing.
  T& Emplace(SceneObject& zombie, T value) {
    if (T* found = Find(zombie)) return *found;
    ForgetRemoved();
    entries_.push_back({zombie.creationOrder(), Ref<SceneObject>(&zombie), std::move(value)});
    return entries_.back().value;
  }
  void Erase(const SceneObject& zombie) {
    std::erase_if(entries_,
                  [&](const Entry& entry) { return entry.key == zombie.creationOrder(); });
  }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::uint64_t key;  // the creation order: a reused tree is a new zombie
    Ref<SceneObject> zombie;
    T value;
  };

  /// Zombies removed from the scene are never asked about again.
  void ForgetRemoved() {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.zombie; });
  }

  std::vector<Entry> entries_;
};

}  // namespace rw
