#pragma once

// Materials and screen-effects profiles are authored assets: content/materials/<name>.json
// and content/effects/<name>.json. Each name gives one shared object for the whole run, so
// a change made through one holder (a zombie's eye material, a quality switch turning off
// bloom) shows wherever the asset is used, in every scene, until it is changed again.

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rendering/material.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/post_process.h"

namespace rw {

template <class T>
struct AssetTraits;

/// A rendering asset that cannot be used, with the file and what is wrong in it.
class RenderContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using ProfileRef = std::shared_ptr<PostProcessProfile>;

/// Reads and keeps the materials and profiles of one content folder.
class RenderAssetLibrary {
 public:
  explicit RenderAssetLibrary(std::filesystem::path contentDirectory);

  /// The material; throws RenderContentError when the name is not a plain name, the file
  /// is missing or it does not describe a material.
  MaterialRef Material(std::string_view name);
  ProfileRef Profile(std::string_view name);
  /// Why the name cannot be used, or "" when it can. Reads the file once.
  std::string CheckMaterial(std::string_view name);
  std::string CheckProfile(std::string_view name);

 private:
  std::filesystem::path directory_;
  std::map<std::string, MaterialRef, std::less<>> materials_;
  std::map<std::string, ProfileRef, std::less<>> profiles_;
};

/// The game's rendering assets from its content folder.
RenderAssetLibrary& RenderAssets();

// Authored by name in content files; "" or null means none.

template <>
struct AssetTraits<MeshRef> {
  static constexpr std::string_view kKind = "mesh";
  static void Assign(MeshRef& value, std::string_view name) { value = PrimitiveMesh(name); }
  static std::string Check(std::string_view name);
};

template <>
struct AssetTraits<MaterialRef> {
  static constexpr std::string_view kKind = "material";
  static void Assign(MaterialRef& value, std::string_view name);
  static std::string Check(std::string_view name) { return RenderAssets().CheckMaterial(name); }
};

template <>
struct AssetTraits<ProfileRef> {
  static constexpr std::string_view kKind = "screen-effects profile";
  static void Assign(ProfileRef& value, std::string_view name);
  static std::string Check(std::string_view name) { return RenderAssets().CheckProfile(name); }
};

}  // namespace rw
