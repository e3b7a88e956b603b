#pragma once

// What every run opens before its scene, windowed or headless: the player's store, the
// build list and the game's content.

#include <filesystem>
#include <memory>
#include <ostream>

#include "app/options.h"
#include "platform/application.h"
#include "platform/content.h"
#include "platform/preferences.h"
#include "platform/scene_loading.h"

namespace rw {

struct GameServices {
  /// Null, with the message on `err`, when the build list cannot be read. A store that
  /// cannot be opened says why on the log and the run keeps going in memory.
  static std::unique_ptr<GameServices> Open(const Options& options, std::ostream& err);

  GameServices(std::filesystem::path dataDirectory, BuildList buildList,
               const std::filesystem::path& contentDirectory);
  /// Over a store opened elsewhere (tests keep theirs in memory).
  GameServices(PreferenceStore store, BuildList buildList,
               const std::filesystem::path& contentDirectory);
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  std::filesystem::path dataDirectory;
  PreferenceStore preferences;
  BuildList buildList;
  ComponentRegistry components;
  ContentLibrary content;
  /// Opens the store page and other addresses on the desktop.
  DesktopApplication application;
};

}  // namespace rw
