#pragma once

#include <memory>
#include <vector>

#include "platform/rendering/frame.h"
#include "platform/rendering/quality.h"
#include "platform/rendering/render_roles.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/ui_painter.h"

namespace rw {

class Camera;
class Scene;

/// Something drawn over the 3D view each frame through the UiPainter: the UI toolkit's
/// canvases, a debug overlay. Overlays paint in the order they were added, inside one UI
/// pass; an overlay may open its own BeginUi/EndUi pair, which joins that pass.
class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual void Paint(UiPainter& painter, int screenWidth, int screenHeight) = 0;
};

/// How much of each frame a backend reads.
enum class FrameDetail {
  kFull,    ///< everything: it draws the frame
  kCounts,  ///< what is drawn but not where: mesh draws carry no model matrix
  kNone,    ///< nothing: the scene is not gathered at all, only the UI is painted
};

/// Where frames go: an OpenGL context or nowhere. The backend is also the UI's painter.
class RenderBackend : public UiPainter {
 public:
  /// Lets a backend that only counts spare the renderer the world matrix of every mesh,
  /// and one that reads nothing spare it the walk of the scene.
  virtual FrameDetail detail() const { return FrameDetail::kFull; }
  /// Draws the frame at the screen size with the quality level in force. UI painting
  /// follows through the UiPainter calls before the frame is presented.
  virtual void DrawFrame(const Frame& frame, const QualityLevel& quality, int screenWidth,
                         int screenHeight) = 0;
  virtual RenderStats stats() const = 0;
};

/// A renderer that draws nothing but counts what a frame would cost and remembers the
/// UI quads of the last frame, for headless runs and tests.
class NullBackend final : public RenderBackend {
 public:
  struct QuadRecord {
    Vector2 min, max;
    Vector4 color;
    TextureId texture;
  };

  /// kCounts counts every frame; kNone counts only the UI quads, for runs where nobody
  /// reads the counts. The scene's state advances the same either way.
  explicit NullBackend(FrameDetail detail = FrameDetail::kCounts) : detail_(detail) {}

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
  FrameDetail detail() const override { return detail_; }

  /// The UI quads painted in the last frame, in order.
  const std::vector<QuadRecord>& uiQuads() const { return uiQuads_; }
  std::size_t liveTextures() const { return liveTextures_.size(); }

 private:
  FrameDetail detail_;
  RenderStats stats_;
  std::vector<QuadRecord> uiQuads_;
  std::vector<TextureId> liveTextures_;
  int uiDepth_ = 0;
  TextureId nextTexture_ = 1;
};

/// The scene's rendering service: each frame (step 8 of docs/architecture.md) it gathers the active
/// cameras, mesh renderers, lights, particles and ribbons, and hands them to its backend, then lets
/// the overlays paint the UI. It holds the quality settings and the ambient light. Cameras report
/// themselves as they are enabled and disabled; the rest is found by a walk of the scene, which a
/// backend of FrameDetail::kNone goes without.
class Renderer final : public SceneSystem {
 public:
  Renderer(Scene& scene, std::unique_ptr<RenderBackend> backend);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// The scene's renderer; a scene without one gets a null renderer on first use, so
  /// game code and tests always find quality settings and a screen.
  static Renderer& Of(Scene& scene);

  QualitySettings quality;
  Color ambientColor{0.3f, 0.32f, 0.36f, 1};  ///< light reaching every surface

  /// Pixels of the window (or of the headless screen), > 0.
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

  void AddOverlay(ScreenOverlay& overlay);
  void RemoveOverlay(ScreenOverlay& overlay);

  RenderBackend& backend() { return *backend_; }
  UiPainter& painter() { return *backend_; }
  RenderStats stats() const { return backend_->stats(); }
  /// The cameras of the last frame, in drawing order: by depth, then in hierarchy order.
  /// Kept also for a backend that reads no frame, since Camera::main falls back on them.
  const std::vector<Camera*>& cameras() const { return cameras_; }

  void Render() override;
  void OnObjectRemoved(SceneObject& object) override;

 private:
  friend class Camera;  // enabling and disabling a camera keeps liveCameras_

  void AddLiveCamera(Camera& camera);
  void RemoveLiveCamera(Camera& camera);
  void OrderCameras();
  void Gather();

  Scene& scene_;
  std::unique_ptr<RenderBackend> backend_;
  std::vector<ScreenOverlay*> overlays_;
  std::vector<Camera*> liveCameras_;  // enabled on active objects, in no order
  std::vector<Camera*> cameras_;
  Frame frame_;
  RenderRoles roles_;
  int screenWidth_ = 1920;
  int screenHeight_ = 1080;
};

}  // namespace rw
