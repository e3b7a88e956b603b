/*
 * Builds a fresh shared material on each call, so equal arguments still give separate assets.
 */
#include "platform/rendering/material.h"

namespace rw {

MaterialRef MakeMaterial(std::string name, Color color, Color emission) {
  auto material = std::make_shared<Material>();
  material->name = std::move(name);
  material->color = color;
  material->emission = emission;
  return material;
}

}  // namespace rw
