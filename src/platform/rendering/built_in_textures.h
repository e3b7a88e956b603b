#pragma once

// Pictures made in code at first use, named in content like the built-in meshes: the HUD's
// shapes and icons (white on clear, tinted by the image's colour) and the tiling surface
// details of the world (grey around white, tinted by the material's colour). Nothing is
// read from disk, so every content folder has the same set.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/rendering/material.h"

namespace rw {

using TextureRef = std::shared_ptr<const Texture>;

/// The built-in picture of that name, made once and shared; null for a name that is not one.
TextureRef BuiltInTexture(std::string_view name);
/// Every built-in name, for messages and checks.
std::span<const std::string_view> BuiltInTextureNames();

namespace built_in {
/// A shape or icon of the HUD by name; null when there is none.
TextureRef MakeSprite(std::string_view name);
/// A tiling surface texture by name; null when there is none.
TextureRef MakeSurface(std::string_view name);
}  // namespace built_in

}  // namespace rw
