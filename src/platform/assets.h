#pragma once

// Assets authored by name (sound recipes, animator controllers, materials, screen-effects
// profiles). Each kind comes from its own folder of one content directory, is read once
// on first use and is shared after that. The game's libraries live with its content
// (`ContentLibrary::assets()`), so tests and a second content folder share nothing hidden.

#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace rw {

template <class T>
struct AssetTraits;

/// One kind of asset by name, read from `folder` through `AssetTraits<Ptr>`:
///   static constexpr std::string_view kFolder;  // "sounds", below the content directory
///   static Ptr Read(const std::filesystem::path& folder, std::string_view name);
/// `Read` refuses a name that is not plain and throws the kind's content error, naming the
/// file, when the file is missing or broken. A failed read is not kept.
template <class Ptr>
class AssetLibrary {
 public:
  explicit AssetLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

  Ptr Get(std::string_view name) {
    if (auto found = assets_.find(name); found != assets_.end()) return found->second;
    Ptr asset = AssetTraits<Ptr>::Read(folder_, name);
    assets_.emplace(std::string(name), asset);
    return asset;
  }
  /// Why `Get(name)` would fail, or "" when it would not; "" also for the empty name,
  /// which authors no asset.
  std::string Check(std::string_view name) {
    if (name.empty()) return {};
    try {
      Get(name);
      return {};
    } catch (const std::exception& error) {
      return error.what();
    }
  }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::map<std::string, Ptr, std::less<>> assets_;
};

/// Every asset library of one content directory, each made on first use.
class Assets {
 public:
  explicit Assets(std::filesystem::path contentDirectory);
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  template <class Ptr>
  AssetLibrary<Ptr>& Library() {
    std::unique_ptr<Held>& held = libraries_[std::type_index(typeid(Ptr))];
    if (!held) held = std::make_unique<HeldLibrary<Ptr>>(directory_ / AssetTraits<Ptr>::kFolder);
    return static_cast<HeldLibrary<Ptr>&>(*held).library;
  }
  /// Shorthand for Library<Ptr>().Get(name).
  template <class Ptr>
  Ptr Get(std::string_view name) {
    return Library<Ptr>().Get(name);
  }
  const std::filesystem::path& directory() const { return directory_; }

 private:
  struct Held {
    virtual ~Held() = default;
  };
  template <class Ptr>
  struct HeldLibrary final : Held {
    explicit HeldLibrary(std::filesystem::path folder) : library(std::move(folder)) {}
    AssetLibrary<Ptr> library;
  };

  std::filesystem::path directory_;
  std::map<std::type_index, std::unique_ptr<Held>> libraries_;
};

/// The field side of a kind kept in `Assets`, for its `AssetTraits` to inherit: a field
/// names the asset, and the empty name authors none.
template <class Ptr>
struct LibraryAsset {
  static void Assign(Assets& assets, Ptr& value, std::string_view name) {
    value = name.empty() ? nullptr : assets.Get<Ptr>(name);
  }
  static std::string Check(Assets& assets, std::string_view name) {
    return assets.Library<Ptr>().Check(name);
  }
};

}  // namespace rw
