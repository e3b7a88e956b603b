/*
 * Draws a frame's sprites and ribbons as blended triangles built on the CPU for each view.
 * DrawEffects sets the shared GL state, then gathers vertices into one reused buffer, batch by
 * batch, and DrawEffectVertices uploads and draws each batch. Alpha-blended effects go before
 * additive ones, and ribbons before sprites within each kind. Nothing is sorted by distance, so
 * within a batch the frame's own order decides what covers what.
 */
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/rendering/gl/gl_backend_impl.h"

namespace rw::gl {
namespace {

void AddSprite(std::vector<EffectVertex>& out, const SpriteDraw& sprite, Vector3 right, Vector3 up,
               Vector3 eye) {
  Vector3 r = right * (sprite.size * 0.5f), u = up * (sprite.size * 0.5f);
  Vector3 at = sprite.position;
  if (sprite.towardEye > 0) {
    const Vector3 toEye = eye - at;
    const float distance = glm::length(toEye);
    // Never past the eye: a halo the viewer stands in is not drawn over the whole view.
    if (distance <= sprite.towardEye + 0.1f) return;
    // Moves by a fraction of the way to the eye: at 5 m with towardEye 1, a fifth of it. The
    // sprite's size is unchanged, so it looks slightly larger.
    at += toEye * (sprite.towardEye / distance);
  }
  // The fragment shader tells a soft sprite by its texture coordinates lying above 1.
  const float s = sprite.soft ? 2.0f : 0.0f;
  EffectVertex corners[4] = {{at - r - u, {s, s}, sprite.color},
                             {at + r - u, {s + 1, s}, sprite.color},
                             {at + r + u, {s + 1, s + 1}, sprite.color},
                             {at - r + u, {s, s + 1}, sprite.color}};
  // Two triangles sharing the diagonal from corner 0 to corner 2, written out as six vertices
  // because the draw uses no indices.
  out.insert(out.end(), {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
}

// Turns each point into a pair across the ribbon, facing the camera as well as a flat
// strip can, and joins the pairs into triangles.
void AddRibbon(std::vector<EffectVertex>& out, const RibbonDraw& ribbon, Vector3 eye) {
  const std::size_t count = ribbon.points.size();
  std::vector<EffectVertex> pairs;
  for (std::size_t i = 0; i < count; ++i) {
    // The direction runs from the previous point to the next, which smooths the bends; at either
    // end the missing neighbour is replaced by the point itself.
    Vector3 along = ribbon.points[std::min(i + 1, count - 1)] - ribbon.points[i > 0 ? i - 1 : 0];
    Vector3 side = glm::cross(along, eye - ribbon.points[i]);
    float length = glm::length(side);
    // The cross product vanishes when neighbours coincide or the ribbon points straight at the
    // eye. Dividing by that length would give NaN vertices, so world up stands in.
    side = length > 1e-6f ? side / length : Vector3{0, 1, 0};
    // widths and colors are indexed like points and must be at least as long.
    side *= ribbon.widths[i] * 0.5f;
    pairs.push_back({ribbon.points[i] - side, {0, 0}, ribbon.colors[i]});
    pairs.push_back({ribbon.points[i] + side, {0, 1}, ribbon.colors[i]});
  }
  // Four points make 8 paired vertices and 3 quads, so 18 output vertices. Zero or one point
  // yields nothing; i + 1 < count avoids the unsigned wrap of count - 1.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const EffectVertex &a = pairs[2 * i], &b = pairs[2 * i + 1];
    const EffectVertex &c = pairs[2 * i + 2], &d = pairs[2 * i + 3];
    out.insert(out.end(), {a, b, d, a, d, c});
  }
}

}  // namespace

void GlBackend::DrawEffects(const Frame& frame, const FrameView& view) {
  if (frame.sprites.empty() && frame.ribbons.empty()) return;
  Matrix4 cameraToWorld = glm::inverse(view.view);
  Vector3 right = Vector3(cameraToWorld[0]), up = Vector3(cameraToWorld[1]);
  // Layer 3 tests bit value 8; layers must lie in 0 to 31 for the shift to be defined.
  auto visible = [&](int layer) { return (view.cullingMask & (1u << layer)) != 0; };

  effect_.Use();
  effect_.Set("uViewProjection", view.projection * view.view);
  glEnable(GL_DEPTH_TEST);
  // Effects are still hidden by nearer solid geometry, but write no depth, so they do not cut
  // holes in one another.
  glDepthMask(GL_FALSE);
  // A ribbon's winding depends on its direction and the eye, so either face may be towards the
  // viewer.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  for (bool additive : {false, true}) {
    effectVertices_.clear();
    for (const RibbonDraw& ribbon : frame.ribbons) {
      if (ribbon.additive == additive && visible(ribbon.layer))
        AddRibbon(effectVertices_, ribbon, view.position);
    }
    DrawEffectVertices(effectVertices_, additive, false);
    effectVertices_.clear();
    for (const SpriteDraw& sprite : frame.sprites) {
      if (sprite.additive == additive && visible(sprite.layer))
        AddSprite(effectVertices_, sprite, right, up, view.position);
    }
    DrawEffectVertices(effectVertices_, additive, true);
  }
  glDisable(GL_BLEND);
  // Depth writes have to be on again before the next depth clear, which this mask would also
  // block.
  glDepthMask(GL_TRUE);
}

void GlBackend::DrawEffectVertices(const std::vector<EffectVertex>& vertices, bool additive,
                                   bool round) {
  if (vertices.empty()) return;
  // Both modes weight the source by its alpha. Additive keeps the destination in full and so only
  // brightens; the other fades it by the same alpha.
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  effect_.Set("uRound", round ? 1 : 0);
  glBindVertexArray(effectArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_.get());
  // Replaces the buffer's whole contents, so batches of different sizes can share it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)),
               vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++draws_.calls;
  glBindVertexArray(0);
}

}  // namespace rw::gl
