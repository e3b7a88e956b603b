#include "platform/rendering/built_in_textures.h"

#include <array>
#include <map>

namespace rw {
namespace {

constexpr std::string_view kNames[] = {
    // Shapes.
    "Circle", "Ring", "StickBase", "StickKnob", "RoundRect", "Pill", "Frame", "EdgeGlow", "Glow",
    "HitMarker", "BarEdge",
    // Icons.
    "IconFire", "IconAim", "IconReload", "IconSwitch", "IconSprint", "IconHeal", "IconMedkit",
    "IconPickup", "IconPause", "IconPlay", "IconSettings", "IconHome", "IconHeart", "IconSkull",
    "IconTarget", "IconDoor", "IconLadder", "IconHelp", "IconBarricade", "IconCoin", "IconCrate",
    "IconBullets",
    // Surfaces.
    "Asphalt", "Concrete", "Corrugated", "Wood", "Grass", "Dirt", "Brick", "Plaster", "Metal",
    "Cloth", "Skin"};

}  // namespace

std::span<const std::string_view> BuiltInTextureNames() {
  return kNames;
}

TextureRef BuiltInTexture(std::string_view name) {
  static std::map<std::string, TextureRef, std::less<>> made;
  if (auto found = made.find(name); found != made.end()) return found->second;
  TextureRef texture = built_in::MakeSprite(name);
  if (!texture) texture = built_in::MakeSurface(name);
  if (texture) made.emplace(std::string(name), texture);
  return texture;
}

}  // namespace rw
