#pragma once

#include <memory>
#include <unordered_map>

#include "platform/rendering/gl/gl_objects.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh.h"

namespace rw::gl {

/// A mesh uploaded to the GPU with its vertex array, ready for instanced drawing.
struct MeshBuffers {
  VertexArray array;
  Buffer vertices;
  Buffer indices;
};

/// GPU copies of meshes, made on first use and dropped when the mesh is gone.
class MeshCache {
 public:
  /// `instanceBuffer` is bound to the instance attributes of every mesh's vertex array.
  const MeshBuffers& Get(const MeshRef& mesh, GLuint instanceBuffer);
  /// Drops the copies of meshes that no longer exist.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    MeshBuffers buffers;
  };
  std::unordered_map<const Mesh*, Entry> entries_;
};

/// GPU copies of material textures, likewise.
class TextureCache {
 public:
  GLuint Get(const std::shared_ptr<const rw::Texture>& texture);
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<const rw::Texture> texture;
    gl::Texture name;
  };
  std::unordered_map<const rw::Texture*, Entry> entries_;
};

/// A 2D texture from RGBA8 (or single-channel) pixels, rows bottom-up, linearly filtered.
gl::Texture UploadTexture(int width, int height, const std::uint8_t* pixels, bool singleChannel);

}  // namespace rw::gl
