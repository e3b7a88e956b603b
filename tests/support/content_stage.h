#pragma once

// A scene that changes scenes: the game's component registry, scene files written into a
// fresh content directory, the scene loader, an in-memory preference store and the offline
// video-ad service, stepped at a fixed frame time.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/preferences.h"
#include "platform/scene_loading.h"
#include "platform/video_ads.h"
#include "support/temp_directory.h"
#include "support/world.h"

namespace rw::testing {

class ContentStage {
 public:
  /// `scenes`: scene name to the file's JSON text; the build list takes them in `buildList`
  /// order. Videos last `videoSeconds` of real time.
  ContentStage(const std::map<std::string, std::string>& scenes,
               const std::vector<std::string>& buildList, float videoSeconds = 2.0f);

  Scene& scene() { return world.scene(); }
  /// Steps until the loader has nothing left to do (at most `maxFrames`).
  void FinishLoading(int maxFrames = 200);

  TempDirectory directory;
  ComponentRegistry registry;
  std::unique_ptr<ContentLibrary> content;
  PreferenceStore preferences = PreferenceStore::InMemory();
  World world;
  VideoAds* ads = nullptr;
  SceneLoader* loader = nullptr;
};

}  // namespace rw::testing
