/*
 * Draws a frame's meshes first into a shadow map and then into the view, with one instanced call
 * for each run of draws that share mesh, index range and texture. DrawShadowMap has to come first,
 * since its matrix and depth texture feed DrawMeshes, which paints opaque meshes, then the sky if
 * fog is on, then transparent meshes. Each of these steps filters the frame through BuildBatches
 * and passes the result to DrawBatches. The two share instances_, so one set of batches must be
 * drawn before the next is built.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/rendering/gl/gl_backend_impl.h"
#include "platform/rendering/gl/shader_sources.h"

namespace rw::gl {
namespace {

constexpr float kShadowHalfSize = 25;     // metres the shadow map covers around the view
constexpr float kShadowAhead = 15;        // metres ahead of the camera it is centred on
constexpr float kShadowDepthRange = 120;  // metres along the light
// A draw whose bounds cover less than this many pixels' radius cannot colour a pixel of
// its own: eyes, buttons and bolts of figures far away.
constexpr float kSmallestPixels = 0.5f;
// exp(-x * x) of the fog is below half a step of an 8-bit channel from here on.
constexpr float kFogOpaqueDepth = 2.6f;

using Planes = std::array<Vector4, 6>;

// Sums and differences of the matrix rows give the six clip conditions, x >= -w being row 3 plus
// row 0. The normals point inwards, and dividing by their length makes a plane's dot product a
// distance that InsidePlanes can compare with a radius.
Planes FrustumPlanes(const Matrix4& viewProjection) {
  Matrix4 m = glm::transpose(viewProjection);
  Planes planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (Vector4& plane : planes) plane /= glm::length(Vector3(plane));
  return planes;
}

struct Sphere {
  Vector3 centre;
  float radius;
};

// Taking the largest axis scale keeps the sphere around the mesh under uneven scaling: a 2 by 2 by
// 2 box scaled by (1, 1, 3) gets a radius of 1.73 * 3 = 5.2.
Sphere Bounds(const MeshDraw& draw) {
  const Mesh& mesh = *draw.mesh;
  Vector3 centre = Vector3(draw.model * Vector4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1));
  float scale = std::max({glm::length(Vector3(draw.model[0])), glm::length(Vector3(draw.model[1])),
                          glm::length(Vector3(draw.model[2]))});
  return {centre, glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f * scale};
}

// Errs towards drawing: a sphere just outside a corner of the frustum can pass, which costs a draw
// but loses nothing visible.
bool InsidePlanes(const Planes& planes, const Sphere& sphere) {
  for (const Vector4& plane : planes) {
    if (glm::dot(Vector3(plane), sphere.centre) + plane.w < -sphere.radius) return false;
  }
  return true;
}

bool Transparent(const MeshDraw& draw) {
  return draw.material->color.a < 0.999f;
}

Vector3 ViewForward(const FrameView& view) {
  return -Vector3(glm::inverse(view.view)[2]);
}

}  // namespace

static bool Passes(const DrawFilter& filter, const MeshDraw& draw) {
  using Kind = DrawFilter::Kind;
  if (filter.kind == Kind::kShadowCasters
          ? (!draw.castShadows || Transparent(draw))
          : Transparent(draw) != (filter.kind == Kind::kTransparent))
    return false;
  if (!(filter.cullingMask & (1u << draw.layer))) return false;
  const Sphere sphere = Bounds(draw);
  if (!InsidePlanes(filter.planes, sphere)) return false;
  const float distance = glm::distance(sphere.centre, filter.eye);
  // Measured to the near side of the sphere, so a large mesh that still reaches out of the fog is
  // kept.
  if (filter.hiddenBeyond > 0 && distance - sphere.radius > filter.hiddenBeyond) return false;
  // The radius on screen is radius * pixelsPerMetre / distance, multiplied out here to avoid the
  // division. At 1000 pixels per metre a bolt of radius 0.05 is kept up to 100 metres away.
  return filter.pixelsPerMetre <= 0 || distance <= sphere.radius ||
         sphere.radius * filter.pixelsPerMetre >= kSmallestPixels * distance;
}

void GlBackend::BuildBatches(const Frame& frame, const DrawFilter& filter,
                             std::vector<Batch>& batches) {
  batches.clear();
  instances_.clear();
  chosen_.clear();
  for (const MeshDraw& draw : frame.meshes) {
    if (Passes(filter, draw)) chosen_.push_back(&draw);
  }
  const bool shadowCasters = filter.kind == DrawFilter::Kind::kShadowCasters;
  // Draws with equal keys must end up side by side, because the loop below compares a draw with
  // the last batch alone.
  std::stable_sort(chosen_.begin(), chosen_.end(), [&](const MeshDraw* a, const MeshDraw* b) {
    const void* ta = shadowCasters ? nullptr : a->material->texture.get();
    const void* tb = shadowCasters ? nullptr : b->material->texture.get();
    return std::tie(a->mesh, a->range.firstIndex, ta) < std::tie(b->mesh, b->range.firstIndex, tb);
  });
  for (const MeshDraw* draw : chosen_) {
    // The depth of a shadow caster does not depend on its texture, so casters batch by mesh.
    GLuint texture = draw->material->texture && !shadowCasters
                         ? textures_.Get(draw->material->texture)
                         : white_.get();
    const MeshBuffers& buffers = meshes_.Get(draw->mesh, instanceBuffer_.get());
    // Ranges are told apart by their first index, and a batch keeps the index count of the draw
    // that opened it.
    if (batches.empty() || batches.back().mesh != &buffers || batches.back().texture != texture ||
        batches.back().range.firstIndex != draw->range.firstIndex) {
      // The batch starts at the instance about to be appended: draws A, A, B give A first 0, count
      // 2 and B first 2, count 1.
      batches.push_back({&buffers, draw->range, texture, instances_.size(), 0});
    }
    ++batches.back().instanceCount;
    Instance instance;
    std::memcpy(instance.model, glm::value_ptr(draw->model), sizeof instance.model);
    std::memcpy(instance.color, glm::value_ptr(draw->material->color), sizeof instance.color);
    // The fourth component is the flag the lit fragment shader reads to skip the shadow lookup.
    Vector4 emission(Vector3(draw->material->emission), draw->receiveShadows ? 1.0f : 0.0f);
    std::memcpy(instance.emission, glm::value_ptr(emission), sizeof instance.emission);
    // Zero tells the vertex shader to keep the mesh's own uv; untextured draws and negative
    // tilings end up there too.
    instance.surface[0] = draw->material->texture ? std::max(0.0f, draw->material->tiling) : 0.0f;
    instances_.push_back(instance);
  }
}

void GlBackend::DrawBatches(const std::vector<Batch>& batches) {
  if (batches.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& batch : batches) {
    glBindVertexArray(batch.mesh->array.get());
    // OpenGL 3.3 and ES 3.0 have no draw call with a base instance, so the attributes are pointed
    // at the batch's first instance instead. The pointers take the buffer bound to
    // GL_ARRAY_BUFFER, which binding a vertex array leaves alone.
    for (GLuint i = 0; i < kInstanceAttributes; ++i) {
      glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(batch.firstInstance * sizeof(Instance) +
                                                          i * 4 * sizeof(float)));
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(batch.range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(batch.range.firstIndex * sizeof(std::uint32_t)),
        static_cast<GLsizei>(batch.instanceCount));
    ++draws_.calls;
    // Shadow casters come through here too, so a mesh drawn in both passes counts twice.
    stats_.triangles += static_cast<int>(batch.range.indexCount / 3 * batch.instanceCount);
  }
  glBindVertexArray(0);
}

// Returns the matrix that maps world positions into the map, or nothing when the quality level,
// the first light's type or its own setting rules shadows out. Only the first light can cast them.
// Its direction must not be zero, since it is normalized.
std::optional<Matrix4> GlBackend::DrawShadowMap(const Frame& frame, const FrameView& view,
                                                const QualityLevel& quality) {
  if (!quality.shadows || quality.shadowResolution <= 0 || frame.lights.empty()) return {};
  const LightDraw& sun = frame.lights.front();
  if (sun.type != LightType::Directional || !sun.shadows) return {};

  Vector3 direction = glm::normalize(sun.direction);
  Vector3 centre = view.position + ViewForward(view) * kShadowAhead;
  // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
  // light uses z.
  Vector3 up = std::abs(direction.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
  // The light's eye stands 60 metres up the light from the centre, so the 120 metre depth range
  // reaches equally far to both sides.
  Matrix4 lightView = glm::lookAt(centre - direction * (kShadowDepthRange / 2), centre, up);
  // Moving the map in whole texels keeps shadow edges from crawling as the camera moves.
  float texel = 2 * kShadowHalfSize / static_cast<float>(quality.shadowResolution);
  Vector4 origin = lightView * Vector4(0, 0, 0, 1);
  // At a resolution of 2048 a texel is 50 / 2048 = 0.0244 metres; a world origin at x = 0.05 is
  // moved back by 0.0012 to land on texel 2.
  Vector2 snap = Vector2(std::fmod(origin.x, texel), std::fmod(origin.y, texel));
  lightView = glm::translate(Matrix4(1), Vector3(-snap, 0)) * lightView;
  Matrix4 lightProjection = glm::ortho(-kShadowHalfSize, kShadowHalfSize, -kShadowHalfSize,
                                       kShadowHalfSize, 0.0f, kShadowDepthRange);
  Matrix4 lightViewProjection = lightProjection * lightView;

  shadowTarget_.Ensure(quality.shadowResolution);
  shadowTarget_.Bind();
  // glClear obeys the depth mask, so writing has to be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light so that lit surfaces do not shadow themselves; the
  // lit shader subtracts a small bias on top.
  glPolygonOffset(1.5f, 3.0f);
  shadow_.Use();
  shadow_.Set("uLightViewProjection", lightViewProjection);
  // Only what stands in the map's box can darken it.
  DrawFilter casters;
  casters.kind = DrawFilter::Kind::kShadowCasters;
  casters.planes = FrustumPlanes(lightViewProjection);
  casters.eye = view.position;
  BuildBatches(frame, casters, batches_);
  DrawBatches(batches_);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return lightViewProjection;
}

void GlBackend::DrawMeshes(const Frame& frame, const FrameView& view, const QualityLevel& quality,
                           const Matrix4& lightViewProjection, bool shadowsOn) {
  // Variant 0 has no shadows, 1 hard ones and 2 filtered ones.
  ShaderProgram& lit = lit_[shadowsOn ? (quality.softShadows ? 2 : 1) : 0];
  lit.Use();
  lit.Set("uViewProjection", view.projection * view.view);
  lit.Set("uLightViewProjection", lightViewProjection);
  lit.Set("uAmbient", frame.ambient);
  lit.Set("uTexture", 0);
  // The shadow map is a different sampler type from uTexture, and GL refuses to draw when two
  // types share a unit.
  lit.Set("uShadowMap", 1);
  lit.Set("uShadowTexel", 1.0f / static_cast<float>(std::max(1, quality.shadowResolution)));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTarget_.depth());
  lit.Set("uCameraPosition", view.position);
  const PostProcessProfile::Fog* fog =
      view.profile && view.profile->fog.enabled ? &view.profile->fog : nullptr;
  lit.Set("uFog",
          fog ? Vector4(Vector3(fog->color), std::max(0.0f, fog->density)) : Vector4(0, 0, 0, 0));

  Vector3 sunDirection{0, -1, 0}, sunRadiance{0, 0, 0};
  const Planes planes = FrustumPlanes(view.projection * view.view);
  std::vector<const LightDraw*>& points = points_;
  points.clear();
  for (const LightDraw& light : frame.lights) {
    if (light.type == LightType::Directional) {
      // The sun is the same front light that DrawShadowMap uses; further directional lights are
      // left out.
      if (&light == &frame.lights.front()) {
        sunDirection = glm::normalize(light.direction);
        sunRadiance = light.radiance;
      }
    } else if (InsidePlanes(planes, {light.position, light.range})) {
      // A lamp whose reach lies wholly outside the view lights nothing seen.
      points.push_back(&light);
    }
  }
  // The lights nearest the camera win when there are more than the level allows.
  auto reach = [&](const LightDraw* light) {
    // Distance to the edge of the light's range, negative inside it. A lamp 10 metres away with
    // range 8 scores 2 and beats one 5 metres away with range 1, which scores 4.
    return glm::distance(light->position, view.position) - light->range;
  };
  std::stable_sort(points.begin(), points.end(),
                   [&](const LightDraw* a, const LightDraw* b) { return reach(a) < reach(b); });
  const int pointCount = std::min<int>(
      {static_cast<int>(points.size()), quality.maxPointLights, shaders::kMaxPointLights});
  lit.Set("uSunDirection", sunDirection);
  lit.Set("uSunRadiance", sunRadiance);
  lit.Set("uPointCount", pointCount);
  stats_.pointLights = std::max(stats_.pointLights, pointCount);
  for (int i = 0; i < pointCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "uPointPosition[%d]", i);
    glUniform3fv(lit.Location(name), 1, glm::value_ptr(points[i]->position));
    // The shader divides by the range, so it must stay above zero.
    Vector4 radianceRange(points[i]->radiance, std::max(1e-3f, points[i]->range));
    std::snprintf(name, sizeof name, "uPointRadianceRange[%d]", i);
    glUniform4fv(lit.Location(name), 1, glm::value_ptr(radianceRange));
  }

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawFilter filter;
  filter.planes = planes;
  filter.cullingMask = view.cullingMask;
  filter.eye = view.position;
  if (fog && fog->density > 0) filter.hiddenBeyond = kFogOpaqueDepth / fog->density;
  // Pixels that one metre covers at a distance of one metre: a 90 degree vertical field of view
  // and a height of 1080 give 1 * 1080 * 0.5 = 540.
  filter.pixelsPerMetre = view.projection[1][1] * static_cast<float>(targets_.height()) * 0.5f;
  BuildBatches(frame, filter, batches_);
  DrawBatches(batches_);

  // The sky needs the opaque depth to fill just the gaps, and must be there before transparent
  // surfaces blend over it.
  if (fog) DrawSky(frame, view, *fog);

  filter.kind = DrawFilter::Kind::kTransparent;
  BuildBatches(frame, filter, batches_);
  if (!batches_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones but write no depth, so they cannot cut
    // each other out.
    glDepthMask(GL_FALSE);
    DrawBatches(batches_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

void GlBackend::DrawSky(const Frame& frame, const FrameView& view,
                        const PostProcessProfile::Fog& fog) {
  sky_.Use();
  sky_.Set("uInverseViewProjection", glm::inverse(view.projection * view.view));
  sky_.Set("uHorizon", Vector3(fog.color));
  sky_.Set("uZenith", Vector3(fog.skyColor));
  Vector3 moon{0, 1, 0};
  if (!frame.lights.empty() && frame.lights.front().type == LightType::Directional) {
    // The light's direction is the way it travels, so the moon stands the opposite way; without a
    // directional front light it is straight up.
    moon = -glm::normalize(frame.lights.front().direction);
  }
  sky_.Set("uMoonDirection", moon);
  sky_.Set("uMoonColor", Vector3(fog.moonColor));
  // The sky lies exactly at the far plane, where GL_LESS would reject it against a depth buffer
  // cleared to 1.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  FullscreenTriangle();
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

}  // namespace rw::gl
