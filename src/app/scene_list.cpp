#include "app/scene_list.h"

#include "platform/scene_loading.h"

namespace rw {

int PrintSceneList(const Options& options, std::ostream& out, std::ostream& err) {
  auto list = BuildList::Load(options.contentDirectory);
  if (!list.ok()) {
    err << "rotwalker: " << list.error().message << "\n";
    return 1;
  }
  const std::vector<std::string>& scenes = list.value().scenes();
  for (std::size_t i = 0; i < scenes.size(); ++i) out << i << " " << scenes[i] << "\n";
  return 0;
}

}  // namespace rw
