/*
 * Keeps the GL copies of meshes and textures, uploading each on first use and finding it again by
 * the address of its source object. Entries watch their source without keeping it alive, so an
 * expired one is rebuilt by Get or removed by Sweep, which the backend calls at the start of a
 * frame. A live source is not compared with its copy, so changes to its data after the upload are
 * not picked up.
 */
#include "platform/rendering/gl/resource_caches.h"

#include <cstddef>

#include "platform/rendering/gl/gl_backend_impl.h"

namespace rw::gl {
namespace {

// Expects the mesh's vertex array to be bound, as the settings are recorded there. An Instance is
// 28 floats, or seven vec4s, at locations 3 to 9; with i = 4, location 7 reads from byte 64, where
// color starts.
void BindInstanceAttributes(GLuint instanceBuffer) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (GLuint i = 0; i < kInstanceAttributes; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(i * 4 * sizeof(float)));
    // Advances the attribute once per instance and not once per vertex.
    glVertexAttribDivisor(3 + i, 1);
  }
}

}  // namespace

// The mesh must not be null. The instance buffer is recorded in the vertex array when the entry is
// built and ignored on a hit, so callers must keep passing the same one.
const MeshBuffers& MeshCache::Get(const MeshRef& mesh, GLuint instanceBuffer) {
  auto found = entries_.find(mesh.get());
  // A new mesh may be allocated at the address of one that is gone; the expired check keeps it
  // from getting the old mesh's buffers.
  if (found != entries_.end() && !found->second.mesh.expired()) return found->second.buffers;

  Entry entry{mesh, {MakeVertexArray(), MakeBuffer(), MakeBuffer()}};
  glBindVertexArray(entry.buffers.array.get());
  glBindBuffer(GL_ARRAY_BUFFER, entry.buffers.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  // The index buffer binding is part of the vertex array, so it is made while the array is bound
  // and is not undone before the array is released.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.buffers.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  // Rebinds GL_ARRAY_BUFFER, so it follows the per-vertex attributes, which have already recorded
  // the vertex buffer.
  BindInstanceAttributes(instanceBuffer);
  glBindVertexArray(0);
  // Overwrites an expired entry under the same address, and its handles delete the old GL objects.
  auto [at, inserted] = entries_.insert_or_assign(mesh.get(), std::move(entry));
  return at->second.buffers;
}

void MeshCache::Sweep() {
  std::erase_if(entries_, [](const auto& entry) { return entry.second.mesh.expired(); });
}

// A miss leaves the new texture bound on the active unit while a hit binds nothing, so callers
// bind the returned name themselves.
GLuint TextureCache::Get(const std::shared_ptr<const rw::Texture>& texture) {
  auto found = entries_.find(texture.get());
  if (found != entries_.end() && !found->second.texture.expired()) return found->second.name.get();
  // Four bytes a pixel: a 2 x 2 texture needs at least 16.
  const bool complete = texture->width > 0 && texture->height > 0 &&
                        texture->rgba.size() >= static_cast<std::size_t>(texture->width) *
                                                    static_cast<std::size_t>(texture->height) * 4;
  // A texture without all its pixels draws as plain white rather than reading past its end.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  Entry entry{texture,
              complete ? UploadTexture(texture->width, texture->height, texture->rgba.data(), false)
                       : UploadTexture(1, 1, white, false)};
  // Surfaces repeat their texture and see it from afar: wrap it and give it mipmaps (the
  // nearest level, which costs a software renderer no more than one plain lookup).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  // Needs level 0 in place, and the mipmap filter needs the levels it makes; without them the
  // texture would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  auto [at, inserted] = entries_.insert_or_assign(texture.get(), std::move(entry));
  return at->second.name.get();
}

void TextureCache::Sweep() {
  std::erase_if(entries_, [](const auto& entry) { return entry.second.texture.expired(); });
}

gl::Texture UploadTexture(int width, int height, const std::uint8_t* pixels, bool singleChannel) {
  gl::Texture texture = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.get());
  // Rows are tightly packed. Under the default alignment of 4, a single-channel row of 5 pixels
  // would be read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (singleChannel) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  // The default minifying filter expects mipmaps, and only level 0 is uploaded here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace rw::gl
