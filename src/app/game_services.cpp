/*
 * Builds the bundle of store, build list and content that a run needs before its scene. Open does
 * the steps that end in a message first, reading the build list and settling the data directory,
 * and constructs the object only once both have succeeded. The constructors register the component
 * types while the members are being initialised, so the order in which the struct declares its
 * members matters.
 */
#include "app/game_services.h"

#include "app/game_components.h"

namespace rw {
namespace {

// Returns the registry it was given so that registration can happen inside an initialiser list.
// `components` is declared before `content`, so it already exists when this runs, and `content`
// receives it filled.
const ComponentRegistry& WithGameComponents(ComponentRegistry& registry) {
  RegisterGameComponents(registry);
  return registry;
}

}  // namespace

std::unique_ptr<GameServices> GameServices::Open(const Options& options, std::ostream& err) {
  auto buildList = BuildList::Load(options.contentDirectory);
  if (!buildList.ok()) {
    err << "rotwalker: " << buildList.error().message << "\n";
    return nullptr;
  }
  std::filesystem::path dataDirectory = options.dataDirectory;
  if (dataDirectory.empty()) {
    const std::optional<std::filesystem::path> directory = DefaultDataDirectory();
    if (!directory) {
      err << NoDataDirectoryMessage() << "\n";
      return nullptr;
    }
    dataDirectory = *directory;
  }
  return std::make_unique<GameServices>(std::move(dataDirectory), buildList.value(),
                                        options.contentDirectory);
}

// The store opens from `this->dataDirectory` because the parameter of the same name has been moved
// from by then. This needs `dataDirectory` to stay declared before `preferences`.
GameServices::GameServices(std::filesystem::path dataDirectory, BuildList buildList,
                           const std::filesystem::path& contentDirectory)
    : dataDirectory(std::move(dataDirectory)),
      preferences(PreferenceStore::Open(this->dataDirectory)),
      buildList(std::move(buildList)),
      content(WithGameComponents(components), contentDirectory) {}

// `dataDirectory` stays empty on this path, since the store arrives already opened.
GameServices::GameServices(PreferenceStore store, BuildList buildList,
                           const std::filesystem::path& contentDirectory)
    : preferences(std::move(store)),
      buildList(std::move(buildList)),
      content(WithGameComponents(components), contentDirectory) {}

}  // namespace rw
