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

#include "platform/assets.h"
#include "platform/rendering/built_in_textures.h"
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

// Authored by name in content files; "" or null means none. Materials and profiles are
// read once per content folder and shared by name, so a switch on a profile holds for
// everything that uses it; a name that is not plain, a missing file or one that does not
// describe the asset throws RenderContentError.

template <>
struct AssetTraits<MeshRef> {
  static constexpr std::string_view kKind = "mesh";
  static void Assign(Assets&, MeshRef& value, std::string_view name) {
    value = PrimitiveMesh(name);
  }
  static std::string Check(Assets& assets, std::string_view name);
};

template <>
struct AssetTraits<TextureRef> {
  static constexpr std::string_view kKind = "texture";
  static void Assign(Assets&, TextureRef& value, std::string_view name) {
    value = name.empty() ? nullptr : BuiltInTexture(name);
  }
  static std::string Check(Assets& assets, std::string_view name);
};

template <>
struct AssetTraits<MaterialRef> : LibraryAsset<MaterialRef> {
  static constexpr std::string_view kKind = "material";
  static constexpr std::string_view kFolder = "materials";
  static MaterialRef Read(const std::filesystem::path& folder, std::string_view name);
};

template <>
struct AssetTraits<ProfileRef> : LibraryAsset<ProfileRef> {
  static constexpr std::string_view kKind = "screen-effects profile";
  static constexpr std::string_view kFolder = "effects";
  static ProfileRef Read(const std::filesystem::path& folder, std::string_view name);
};

}  // namespace rw
