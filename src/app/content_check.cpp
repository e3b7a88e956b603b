/*
 * Builds the scenes and templates under a content directory without playing them, and gathers what
 * the loader and the component checks object to into one list of lines. FindContentProblems lists
 * the file names first, then works through scenes, templates, the build list and template use,
 * each step adding to the same Problems collector. FileFindings sits between a component's check
 * and that collector and puts the file, object path and field in front of the message. The two
 * name lists must stay sorted, because the last two steps search them by halves. RunContentCheck
 * wraps this for the command line and turns the result into an exit code.
 */
#include "app/content_check.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/content_check_pickups.h"
#include "app/game_components.h"
#include "common/object_path.h"
#include "platform/content.h"
#include "platform/scene_loading.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBuildListFile = "build_list.json";

/// Lines in the order found, each once: a fault in a shared template shows up once for
/// every file that reads it.
class Problems {
 public:
  void Add(std::string line) {
    // The set gets a copy and the vector gets the original, in that order: moving the line into
    // the set first would leave nothing to append.
    if (seen_.insert(line).second) lines_.push_back(std::move(line));
  }
  // Moves the lines out but leaves seen_ filled, so a repeat added afterwards would still be
  // dropped. Call it once, when all checks are done.
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  std::set<std::string, std::less<>> seen_;
  std::vector<std::string> lines_;
};

// Made afresh for each file. It keeps references to the registry and the collector, so both must
// outlive it.
class FileFindings final : public ContentFindings {
 public:
  FileFindings(const ComponentRegistry& registry, std::string file, Problems& problems)
      : registry_(registry), file_(std::move(file)), problems_(problems) {}

  void Report(const Component& owner, std::string_view field, std::string_view problem) override {
    // A component the registry has no type for is still reported, with "?" where the type name
    // would stand.
    const ComponentType* type = registry_.TypeOf(owner);
    problems_.Add(file_ + ": " + ObjectPath(owner.object()) + ": " +
                  (type ? type->name : std::string("?")) + "." + std::string(field) + ": " +
                  std::string(problem));
  }

 private:
  const ComponentRegistry& registry_;
  std::string file_;
  Problems& problems_;
};

void CheckTree(const ComponentRegistry& registry, const SceneObject& object,
               ContentFindings& findings) {
  for (const auto& component : object.components()) {
    // Types that are unregistered or have no check are passed over, but the walk still goes on to
    // the children.
    const ComponentType* type = registry.TypeOf(*component);
    if (type && type->checkContent) type->checkContent(*component, findings);
  }
  // There is no test for active objects, so switched-off parts of the tree are checked too.
  for (const SceneObject* child : object.transform.children())
    CheckTree(registry, *child, findings);
}

/// Sorted file stems of `folder`'s JSON files, below it too when `recursive`, as
/// slash-separated paths relative to it.
std::vector<std::string> JsonFiles(const fs::path& folder, bool recursive) {
  std::vector<std::string> names;
  // Given to the iterator constructors so that a missing folder yields no names instead of
  // throwing.
  std::error_code error;
  auto add = [&](const fs::directory_entry& entry) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") return;
    // The build list lies among the scenes but is not one. Only the flat listing skips it, so a
    // template of that name would be kept.
    if (!recursive && entry.path().filename() == kBuildListFile) return;
    fs::path relative = entry.path().lexically_relative(folder);
    // For the folder "templates", the file "templates/ui/button.json" becomes "ui/button", with
    // forward slashes on every platform so that it matches names written in JSON.
    relative.replace_extension();
    names.push_back(relative.generic_string());
  };
  if (recursive) {
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) add(entry);
  } else {
    for (const auto& entry : fs::directory_iterator(folder, error)) add(entry);
  }
  // Directory order is unspecified. Sorting keeps the report stable and is what the binary
  // searches below rely on.
  std::sort(names.begin(), names.end());
  return names;
}

/// Every string in a JSON file, for finding the templates it names; empty when unreadable
/// (the loader reports that file).
void CollectStrings(const nlohmann::json& value, std::set<std::string, std::less<>>& strings) {
  if (value.is_string()) {
    std::string text = value.get<std::string>();
    // Drops the five characters of the extension, so "ui/button.json" and "ui/button" both match
    // the form JsonFiles returns.
    if (text.ends_with(".json")) text.resize(text.size() - 5);
    strings.insert(std::move(text));
  } else if (value.is_structured()) {
    // Looping over a JSON object visits its values, not its keys, so a name used only as a key is
    // not collected.
    for (const auto& element : value) CollectStrings(element, strings);
  }
}

std::set<std::string, std::less<>> StringsOf(const fs::path& file) {
  std::set<std::string, std::less<>> strings;
  std::ifstream in(file);
  // The last argument turns exceptions off: a missing or malformed file comes back as a discarded
  // value.
  const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (!document.is_discarded()) CollectStrings(document, strings);
  return strings;
}

/// Templates that no scene names, directly or through the templates it names.
void CheckTemplatesUsed(const fs::path& directory, const std::vector<std::string>& scenes,
                        const std::vector<std::string>& templates, Problems& problems) {
  // Doubles as the visited set. If template a names b and b names a, each is queued once and the
  // walk ends.
  std::set<std::string, std::less<>> used;
  std::vector<fs::path> pending;
  for (const std::string& scene : scenes)
    pending.push_back(directory / "scenes" / (scene + ".json"));
  while (!pending.empty()) {
    const fs::path file = pending.back();
    pending.pop_back();
    for (const std::string& text : StringsOf(file)) {
      // Any string equal to a template's name counts as a use, whatever field holds it.
      if (std::binary_search(templates.begin(), templates.end(), text) &&
          used.insert(text).second) {
        pending.push_back(directory / "templates" / (text + ".json"));
      }
    }
  }
  for (const std::string& name : templates) {
    if (!used.contains(name)) {
      problems.Add("templates/" + name + ".json: " + name + ": no scene uses this template");
    }
  }
}

void CheckBuildList(const fs::path& directory, const std::vector<std::string>& scenes,
                    Problems& problems) {
  auto list = BuildList::Load(directory);
  if (!list.ok()) {
    problems.Add(list.error().message);
    return;
  }
  const std::vector<std::string>& names = list.value().scenes();
  // The reported index counts from zero, so the second entry appears as scenes[1].
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!std::binary_search(scenes.begin(), scenes.end(), names[i])) {
      problems.Add("scenes/build_list.json: scenes[" + std::to_string(i) + "]: \"" + names[i] +
                   "\" has no file scenes/" + names[i] + ".json");
    }
  }
}

}  // namespace

std::vector<std::string> FindContentProblems(const ComponentRegistry& registry,
                                             const fs::path& directory) {
  Problems problems;
  ContentLibrary library(registry, directory);
  const std::vector<std::string> scenes = JsonFiles(directory / "scenes", false);
  const std::vector<std::string> templates = JsonFiles(directory / "templates", true);

  for (const std::string& name : scenes) {
    auto prepared = library.PrepareScene(name);
    if (!prepared.ok()) {
      problems.Add(prepared.error().message);
      continue;
    }
    // A new scene for each file keeps one file's objects out of the next one's root list.
    Scene scene;
    PreparedScene& ready = *prepared.value();
    // Passing the full work count asks for the whole build in one call, as the checks below need
    // the finished tree.
    ready.Build(scene, ready.workCount());
    FileFindings findings(registry, "scenes/" + name + ".json", problems);
    for (const SceneObject* root : scene.RootObjects()) CheckTree(registry, *root, findings);
    // These lines already carry the file name, so they go straight to the collector and not
    // through findings.
    for (std::string& line : FindUnreachablePickups(scene, "scenes/" + name + ".json")) {
      problems.Add(std::move(line));
    }
  }
  for (const std::string& name : templates) {
    auto loaded = library.LoadTemplate(name);
    if (!loaded.ok()) {
      problems.Add(loaded.error().message);
      continue;
    }
    Scene scene;
    const SceneObject& root = loaded.value().get()->BuildDormant(scene, nullptr);
    FileFindings findings(registry, "templates/" + name + ".json", problems);
    CheckTree(registry, root, findings);
  }
  CheckBuildList(directory, scenes, problems);
  CheckTemplatesUsed(directory, scenes, templates, problems);
  return problems.Take();
}

int RunContentCheck(const Options& options, std::ostream& out, std::ostream& err) {
  ComponentRegistry registry;
  // Must come before the check, which looks up every component's type in this registry.
  RegisterGameComponents(registry);
  const std::vector<std::string> problems = FindContentProblems(registry, options.contentDirectory);
  for (const std::string& line : problems) err << line << "\n";
  if (problems.empty()) {
    out << "content check: no problems in " << options.contentDirectory.string() << "\n";
    return 0;
  }
  err << "content check: " << problems.size() << " problem" << (problems.size() == 1 ? "" : "s")
      << "\n";
  return 1;
}

}  // namespace rw
