#pragma once

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/rendering/gl/gl_objects.h"
#include "platform/rendering/gl/render_targets.h"
#include "platform/rendering/gl/resource_caches.h"
#include "platform/rendering/gl/shader_program.h"
#include "platform/rendering/renderer.h"

namespace rw::gl {

/// Per-instance data of a mesh draw, as the lit shader's attributes 3 to 9 read it.
struct Instance {
  float model[16];
  float color[4];
  float emission[4];  ///< a: receives shadows
  float surface[4] = {0, 0, 0,
                      0};  ///< x: metres per texture repeat laid from the world, 0: mesh uv
};
/// The vec4 attributes an instance fills, from location 3 on.
inline constexpr unsigned kInstanceAttributes = sizeof(Instance) / (4 * sizeof(float));

/// Consecutive instances that one instanced draw call covers.
struct Batch {
  const MeshBuffers* mesh;
  Mesh::Submesh range;
  GLuint texture;
  std::size_t firstInstance;
  std::size_t instanceCount;
};

/// Which mesh draws a pass takes: those of its kind inside its volume, less those the fog
/// hides and those too small to cover a pixel.
struct DrawFilter {
  enum class Kind { kShadowCasters, kOpaque, kTransparent };
  Kind kind = Kind::kOpaque;
  std::array<Vector4, 6> planes;  ///< inward-facing, normalised
  std::uint32_t cullingMask = 0xffffffffu;
  Vector3 eye{0, 0, 0};
  float hiddenBeyond = 0;  ///< metres past which the fog covers everything; 0: no fog
  /// Pixels a sphere of one metre's radius covers one metre away; 0 keeps small draws.
  float pixelsPerMetre = 0;
};

/// The screen effects the composite shader can be built with.
enum CompositeEffect : unsigned {
  kBloom = 1,
  kAmbientOcclusion = 2,
  kGrading = 4,
  kVignette = 8,
  kGrain = 16,
};

/// Vertex of particles, ribbons and UI quads.
struct EffectVertex {
  Vector3 position;
  Vector2 uv;
  Vector4 color;
};
struct UiVertex {
  Vector2 position;
  Vector2 uv;
  Vector4 color;
};

class GlBackend final : public RenderBackend {
 public:
  GlBackend();

  TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> pixels) override;
  TextureId CreateAlphaTexture(int width, int height, std::span<const std::uint8_t> alpha) override;
  void DestroyTexture(TextureId texture) override;
  void BeginUi(int screenWidth, int screenHeight) override;
  void Quad(Vector2 min, Vector2 max, Vector4 color, TextureId texture, Vector2 uvMin,
            Vector2 uvMax, Vector2 clipMin, Vector2 clipMax) override;
  void EndUi() override;
  void DrawFrame(const Frame& frame, const QualityLevel& quality, int screenWidth,
                 int screenHeight) override;
  RenderStats stats() const override { return stats_; }

 private:
  struct UiTexture {
    Texture texture;
    bool alphaOnly;
  };

  // Scene pass (scene_pass.cpp).
  void BuildBatches(const Frame& frame, const DrawFilter& filter, std::vector<Batch>& batches);
  void DrawBatches(const std::vector<Batch>& batches);
  void DrawMeshes(const Frame& frame, const FrameView& view, const QualityLevel& quality,
                  const Matrix4& lightViewProjection, bool shadowsOn);
  void DrawSky(const Frame& frame, const FrameView& view, const PostProcessProfile::Fog& fog);
  std::optional<Matrix4> DrawShadowMap(const Frame& frame, const FrameView& view,
                                       const QualityLevel& quality);
  // Particles and ribbons (effects_pass.cpp).
  void DrawEffects(const Frame& frame, const FrameView& view);
  void DrawEffectVertices(const std::vector<EffectVertex>& vertices, bool additive, bool round);
  // Screen effects (post_process_pass.cpp).
  void PostProcess(const FrameView* view, int screenWidth, int screenHeight);
  void DrawBloom(const PostProcessProfile::Bloom& bloom);
  void FullscreenTriangle();
  // UI (ui_pass.cpp).
  void FlushUi();

  /// The composite shader with the effects of `effects` (bits of CompositeEffect) compiled
  /// in, built on first use.
  ShaderProgram& Composite(unsigned effects);

  std::array<ShaderProgram, 3> lit_;  // by shadow mode: none, hard, filtered
  ShaderProgram sky_, shadow_, effect_, prefilter_, blur_, ui_;
  std::array<std::unique_ptr<ShaderProgram>, 32> composites_;
  MeshCache meshes_;
  TextureCache textures_;
  Texture white_;
  Buffer instanceBuffer_;
  std::vector<Instance> instances_;
  std::vector<Batch> batches_;
  std::vector<const MeshDraw*> chosen_;
  std::vector<const LightDraw*> points_;
  VertexArray effectArray_;
  Buffer effectBuffer_;
  std::vector<EffectVertex> effectVertices_;
  VertexArray emptyArray_;  // for the full-screen triangle, which needs no attributes
  SceneTargets targets_;
  ShadowTarget shadowTarget_;
  BloomTargets bloomTargets_;

  std::unordered_map<TextureId, UiTexture> uiTextures_;
  TextureId nextUiTexture_ = 1;
  VertexArray uiArray_;
  Buffer uiBuffer_;
  std::vector<UiVertex> uiVertices_;
  TextureId uiBatchTexture_ = 0;
  Vector2 uiClipMin_{0, 0}, uiClipMax_{0, 0};
  Vector2 uiScreen_{1, 1};
  int uiDepth_ = 0;  // BeginUi calls not yet closed; nested passes join the outer one

  DrawCounter draws_;
  RenderStats stats_;
  float time_ = 0;
};

}  // namespace rw::gl
