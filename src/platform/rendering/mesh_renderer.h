#pragma once

#include <vector>

#include "platform/rendering/material.h"
#include "platform/scene/component.h"

namespace rw {

template <class T>
class Schema;

/// Draws the mesh of the MeshFilter on its object. Submesh i uses `materials[i]`; a
/// mesh with more submeshes than materials uses the last material for the rest.
///
/// A part of a composite model may instead take its material from the model: with
/// `modelSlot` >= 0 it draws with slot `modelSlot` of the nearest SkinnedMeshRenderer
/// above it, so swapping one slot of the model (a zombie's eyes) changes every part
/// that uses it.
class MeshRenderer : public Component {
 public:
  std::vector<MaterialRef> materials;
  bool castShadows = true;
  bool receiveShadows = true;
  int modelSlot = -1;  ///< >= 0: the model's material slot; -1: this renderer's own list

  /// Slot 0, or null when the list is empty.
  Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }

  static void Describe(Schema<MeshRenderer>& s);
};

/// The renderer of a composite model built from child objects: its material list is
/// the model's slots, which the parts below it name through `MeshRenderer::modelSlot`.
/// It draws a mesh of its own too when its object has a MeshFilter.
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  static void Describe(Schema<SkinnedMeshRenderer>& s);
};

}  // namespace rw
