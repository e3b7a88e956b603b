/*
 * Loads scenes and templates and turns failures thrown by the reading code into results. Each
 * public load runs inside Request, which catches the failure and drops the templates that request
 * had cached. Prepare reads a scene into blueprints, checks their values and wraps them in a
 * prepared scene, which is built in steps and then awakened. Instances met on the way call back
 * into Require, which loads each template once into a store shared with the prepared scenes.
 */
#include <algorithm>

#include "platform/content.h"
#include "platform/content/blueprint_builder.h"
#include "platform/content/blueprint_reader.h"
#include "platform/content/failure.h"
#include "platform/content/files.h"
#include "platform/content/template_store.h"

namespace rw {

using content::Fail;
using content::LoadFailure;
using content::Quoted;

std::filesystem::path DefaultContentDirectory() {
  return ROTWALKER_CONTENT_DIR;
}

namespace {

// Must be driven in order: Build until it returns true, then Awaken. Until the build is complete
// roots() is empty and Awaken does nothing.
class JsonPreparedScene final : public PreparedScene {
 public:
  JsonPreparedScene(const ComponentRegistry& registry,
                    std::shared_ptr<content::TemplateStore> store,
                    std::unique_ptr<content::ObjectBlueprint> top)
      : top_(std::move(top)), builder_(registry, std::move(store), Tops(*top_), nullptr, true) {}

  std::size_t workCount() const override { return builder_.workCount(); }
  std::size_t workDone() const override { return builder_.workDone(); }
  bool Build(Scene& scene, std::size_t budget) override {
    // A budget of 0 is raised to 1, so that each call asks the builder for some work.
    const bool complete = builder_.Build(scene, std::max<std::size_t>(budget, 1));
    if (complete && roots_.empty()) roots_ = builder_.BuiltTops();
    return complete;
  }
  void Awaken(Scene& scene) override {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
      SceneObject* root = scene.Resolve(roots_[i]);
      // An id may no longer resolve by the time of this call, for instance if the object was
      // destroyed after the build; it is skipped.
      if (!root) continue;
      // Relies on the built tops having the order of the top blueprint's children. The authored
      // active flag is set before the object awakens.
      root->SetActive(top_->children[i]->active);
      scene.Awaken(*root);
    }
  }
  const std::vector<ObjectId>& roots() const override { return roots_; }

 private:
  static std::vector<const content::ObjectBlueprint*> Tops(const content::ObjectBlueprint& top) {
    std::vector<const content::ObjectBlueprint*> tops;
    for (const auto& child : top.children) tops.push_back(child.get());
    return tops;
  }

  // Declared before the builder, which receives pointers to its children: it is constructed first
  // and destroyed last.
  std::unique_ptr<content::ObjectBlueprint> top_;  // nameless: the scene itself
  content::BlueprintBuilder builder_;
  std::vector<ObjectId> roots_;
};

}  // namespace

class ContentLibrary::Impl final : public content::TemplateLoader {
 public:
  // The store is made from the member directory_, since the parameter has been moved from by then.
  // This needs directory_ to be declared before store_.
  Impl(const ComponentRegistry& registry, std::filesystem::path directory)
      : registry_(registry),
        directory_(std::move(directory)),
        store_(std::make_shared<content::TemplateStore>(directory_)) {}

  Assets& assets() override { return store_->assets; }

  const content::JsonTemplate& Require(std::string_view path, bool forInstance) override {
    std::string key;
    const std::filesystem::path file = content::TemplateFile(directory_, path, &key);
    if (auto found = store_->templates.find(key); found != store_->templates.end()) {
      // An entry that is not ready is still being read further up the call stack. If a holds an
      // instance of b and b one of a, the second request for a lands here and fails instead of
      // recursing forever. With forInstance false the caller gets the unfinished entry, so it may
      // keep its address but not count on its tree.
      if (!found->second->ready && forInstance) {
        Fail(ContentError::Kind::kInvalid,
             "template " + Quoted(key) + " contains an instance of itself");
      }
      return *found->second;
    }
    // Entered in the store before its file is read, because the check above can only notice a
    // cycle through an existing entry.
    auto& entry = store_->templates[key];
    entry = std::make_unique<content::JsonTemplate>(registry_, key, store_);
    added_.push_back(key);
    // Refers to the object behind the unique_ptr and not to the map's slot, so it stays good while
    // nested calls add templates.
    content::JsonTemplate& loaded = *entry;

    const std::string label = "templates/" + key + ".json";
    auto scope = std::make_shared<content::Scope>();
    scope->file = label;
    // Parsed into the scope before the reader runs, since the blueprints keep addresses of values
    // inside this document.
    scope->document = content::ParseJson(content::ReadTextFile(file, label), label,
                                         content::JsonShape::kTemplate);
    content::BlueprintReader reader(registry_, *this, scope);
    loaded.root = reader.ReadObject(scope->document, nullptr);
    loaded.root->scopeRoots.push_back(scope.get());
    content::CheckValues(registry_, *this, *loaded.root);
    // Set only once the tree is read and its values are checked; until then a nested instance of
    // this template is refused.
    loaded.ready = true;
    return loaded;
  }

  std::unique_ptr<PreparedScene> Prepare(std::string_view text, std::string label) {
    auto scope = std::make_shared<content::Scope>();
    scope->file = std::move(label);
    scope->document = content::ParseJson(text, scope->file, content::JsonShape::kScene);
    const nlohmann::json& document = scope->document;
    // The size test refuses extra keys beside "objects". The order matters: indexing a const
    // document needs the key to exist.
    const bool shaped = document.is_object() && document.contains("objects") &&
                        document["objects"].is_array() && document.size() == 1;
    if (!shaped) {
      Fail(ContentError::Kind::kInvalid,
           scope->file + ": a scene file is {\"objects\": [...]} and nothing else");
    }
    // Stands for the scene and is the parent of its outermost objects. It counts as a level, so
    // out of the limit of 100 a scene's own objects can use 99.
    auto top = std::make_unique<content::ObjectBlueprint>();
    top->scopeRoots.push_back(scope.get());
    // One reader for all objects, so an id must be unique across the whole scene.
    content::BlueprintReader reader(registry_, *this, scope);
    for (const nlohmann::json& object : document["objects"]) {
      top->children.push_back(reader.ReadObject(object, top.get()));
    }
    content::CheckValues(registry_, *this, *top);
    return std::make_unique<JsonPreparedScene>(registry_, store_, std::move(top));
  }

  /// Runs `body` as one request: templates it read are kept only if it succeeds, since a
  /// failed one may have left others pointing at it.
  template <class Body>
  auto Request(Body body) -> ContentResult<decltype(body())> {
    // The list belongs to one request at a time, so a body must not start another Request: the
    // inner one would clear the outer one's keys.
    added_.clear();
    try {
      auto result = body();
      added_.clear();
      return result;
    } catch (const LoadFailure& failure) {
      // Templates cached by earlier requests are not in the list and stay.
      for (const std::string& key : added_) store_->templates.erase(key);
      added_.clear();
      return failure.error;
    }
  }

  const ComponentRegistry& registry_;
  const std::filesystem::path directory_;
  std::shared_ptr<content::TemplateStore> store_;
  std::vector<std::string> added_;
};

ContentLibrary::ContentLibrary(const ComponentRegistry& registry, std::filesystem::path directory)
    : impl_(std::make_unique<Impl>(registry, std::move(directory))) {}

ContentLibrary::~ContentLibrary() = default;

const std::filesystem::path& ContentLibrary::directory() const {
  return impl_->directory_;
}

const ComponentRegistry& ContentLibrary::registry() const {
  return impl_->registry_;
}

Assets& ContentLibrary::assets() {
  return impl_->assets();
}

ContentResult<TemplateRef> ContentLibrary::LoadTemplate(std::string_view path) {
  return impl_->Request(
      [&] { return content::MakeTemplateRef(impl_->store_, &impl_->Require(path, true)); });
}

ContentResult<std::unique_ptr<PreparedScene>> ContentLibrary::PrepareScene(std::string_view name) {
  return impl_->Request([&] {
    const std::string label = "scenes/" + std::string(name) + ".json";
    const std::filesystem::path file = content::SceneFile(impl_->directory_, name);
    std::error_code ignored;
    // Checked ahead of reading so that an absent scene gives kNoSuchScene, where ReadTextFile
    // would give kMissingFile. The error code overload returns false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ignored)) {
      Fail(ContentError::Kind::kNoSuchScene, label + ": file not found");
    }
    return impl_->Prepare(content::ReadTextFile(file, label), label);
  });
}

ContentResult<std::unique_ptr<PreparedScene>> ContentLibrary::PrepareSceneText(
    std::string_view text, std::string fileLabel) {
  return impl_->Request([&] { return impl_->Prepare(text, std::move(fileLabel)); });
}

namespace {

// A failed preparation returns before the scene is touched. Otherwise the whole work count is
// given as budget, to finish the build in one call before Awaken.
std::optional<ContentError> BuildNow(Scene& scene,
                                     ContentResult<std::unique_ptr<PreparedScene>> prepared) {
  if (!prepared.ok()) return prepared.error();
  PreparedScene& ready = *prepared.value();
  ready.Build(scene, ready.workCount());
  ready.Awaken(scene);
  return std::nullopt;
}

}  // namespace

std::optional<ContentError> ContentLibrary::LoadScene(Scene& scene, std::string_view name) {
  return BuildNow(scene, PrepareScene(name));
}

std::optional<ContentError> ContentLibrary::LoadSceneText(Scene& scene, std::string_view text,
                                                          std::string fileLabel) {
  return BuildNow(scene, PrepareSceneText(text, std::move(fileLabel)));
}

}  // namespace rw
