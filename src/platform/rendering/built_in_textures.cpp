#include "platform/rendering/built_in_textures.h"

#include <algorithm>
#include <map>
#include <vector>

namespace rw {
namespace {

constexpr std::string_view kNames[] = {
    // Shapes.
    "Circle", "Ring", "RoundButton", "PillButton", "StickBase", "StickKnob", "RoundRect", "Pill",
    "Frame", "EdgeGlow", "Glow", "HitMarker", "BarEdge", "Splat",
    // Icons.
    "IconFire", "IconAim", "IconReload", "IconSwitch", "IconSprint", "IconHeal", "IconMedkit",
    "IconPickup", "IconPause", "IconPlay", "IconSettings", "IconHome", "IconHeart", "IconSkull",
    "IconTarget", "IconDoor", "IconLadder", "IconHelp", "IconBarricade", "IconCoin", "IconCrate",
    "IconBullets",
    // Surfaces.
    "Asphalt", "Concrete", "Corrugated", "Wood", "Grass", "Dirt", "Brick", "Plaster", "Metal",
    "Cloth", "Skin", "Tiles"};

constexpr int kAtlasSide = 1024;
constexpr int kPadding =
    4;  // clear texels round each picture, so filtering never reaches a neighbour

using Made = std::map<std::string, TextureRef, std::less<>>;

// Every shape and icon, each also placed in one shared atlas: a HUD drawing them one after
// another then binds one texture, in one draw call.
void MakeSprites(Made& made) {
  std::vector<std::pair<std::string_view, TextureRef>> sprites;
  for (std::string_view name : kNames) {
    if (TextureRef sprite = built_in::MakeSprite(name)) sprites.emplace_back(name, sprite);
  }
  auto atlas = std::make_shared<Texture>();
  atlas->width = atlas->height = kAtlasSide;
  atlas->rgba.assign(std::size_t(kAtlasSide) * kAtlasSide * 4, 0);
  int x = 0, y = 0, rowHeight = 0;
  for (auto& [name, sprite] : sprites) {
    const int w = sprite->width + 2 * kPadding, h = sprite->height + 2 * kPadding;
    if (x + w > kAtlasSide) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    if (y + h > kAtlasSide) {  // no room left: the picture stands on its own
      made.emplace(std::string(name), sprite);
      continue;
    }
    for (int row = 0; row < sprite->height; ++row) {
      std::copy_n(&sprite->rgba[std::size_t(row) * sprite->width * 4], sprite->width * 4,
                  &atlas->rgba[(std::size_t(y + kPadding + row) * kAtlasSide + x + kPadding) * 4]);
    }
    auto placed = std::make_shared<Texture>(*sprite);
    placed->atlas = atlas;
    // Half a texel in from the edge, so the picture's border texels are not blended away.
    placed->atlasMin = Vector2(x + kPadding + 0.5f, y + kPadding + 0.5f) / float(kAtlasSide);
    placed->atlasMax =
        Vector2(x + kPadding + sprite->width - 0.5f, y + kPadding + sprite->height - 0.5f) /
        float(kAtlasSide);
    made.emplace(std::string(name), std::move(placed));
    x += w;
    rowHeight = std::max(rowHeight, h);
  }
}

}  // namespace

std::span<const std::string_view> BuiltInTextureNames() {
  return kNames;
}

TextureRef BuiltInTexture(std::string_view name) {
  static Made made;
  if (made.empty()) MakeSprites(made);
  if (auto found = made.find(name); found != made.end()) return found->second;
  TextureRef texture = built_in::MakeSurface(name);
  if (texture) made.emplace(std::string(name), texture);
  return texture;
}

}  // namespace rw
