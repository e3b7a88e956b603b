#pragma once

#include <vector>

#include "platform/rendering/light.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/post_process.h"

namespace rw {

/// One frame as the renderer hands it to a backend: plain data, gathered from the scene's
/// active components, valid for the duration of the draw call only.
struct FrameView {
  Matrix4 view;
  Matrix4 projection;
  Vector3 position;
  Color background;
  float nearClip = 0.1f;
  float farClip = 500;
  bool clearColor = true;  ///< false: keep what earlier views drew, clear depth only
  std::uint32_t cullingMask = 0xffffffffu;
  const PostProcessProfile* profile = nullptr;
};

struct MeshDraw {
  MeshRef mesh;
  Mesh::Submesh range;
  const Material* material = nullptr;
  Matrix4 model{1};
  bool castShadows = true;
  bool receiveShadows = true;
  int layer = 0;
};

struct LightDraw {
  LightType type = LightType::Directional;
  Vector3 position{0, 0, 0};
  Vector3 direction{0, 0, 1};  ///< unit, the way the light travels
  Vector3 radiance{1, 1, 1};   ///< colour times intensity
  float range = 10;
  bool shadows = false;
};

struct SpriteDraw {
  Vector3 position;
  float size;
  Color color;
  bool additive;
  int layer;
  /// Drawn this far nearer the viewer, so a halo round a thing is not cut by what it lies on.
  float towardEye = 0;
  bool soft = false;  ///< fading all the way from the centre, as a halo does
};

/// A camera-facing strip through `points`, with a width and colour per point.
struct RibbonDraw {
  std::vector<Vector3> points;
  std::vector<float> widths;
  std::vector<Color> colors;
  bool additive = false;
  int layer = 0;
};

struct Frame {
  std::vector<FrameView> views;  ///< in drawing order
  std::vector<MeshDraw> meshes;
  std::vector<LightDraw> lights;  ///< the brightest directional light first
  std::vector<SpriteDraw> sprites;
  std::vector<RibbonDraw> ribbons;
  Vector3 ambient{0.3f, 0.32f, 0.36f};

  void Clear();
};

/// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int triangles = 0;
  int uiQuads = 0;
  int pointLights = 0;  ///< point lights that lit the view, at most the quality level's budget
};

}  // namespace rw
