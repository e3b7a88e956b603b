#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/math.h"

namespace rw {

/// An RGBA8 image in memory, rows bottom-up. The GL backend uploads it on first use.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes
  /// A larger picture holding this one too, and this one's corners in its uv: a painter
  /// that draws many small pictures binds the atlas once for all of them.
  std::shared_ptr<const Texture> atlas;
  Vector2 atlasMin{0, 0};
  Vector2 atlasMax{1, 1};
};

/// How a surface looks: a shared asset, so a change shows on every renderer that uses it.
struct Material {
  std::string name;
  Color color{1, 1, 1, 1};                 ///< multiplies the texture; alpha < 1 blends
  std::shared_ptr<const Texture> texture;  ///< null: plain colour
  Color emission{0, 0, 0, 1};              ///< light the surface gives off, added unlit
  /// Metres one repeat of the texture covers, laid on the surface from its world position
  /// (level geometry of any size then shares one scale); 0 stretches it over the mesh's uv.
  float tiling = 0;
};

using MaterialRef = std::shared_ptr<Material>;

/// A new material of one colour.
MaterialRef MakeMaterial(std::string name, Color color, Color emission = {0, 0, 0, 1});

}  // namespace rw
