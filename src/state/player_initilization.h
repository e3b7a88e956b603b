#pragma once

#include <memory>

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;
struct PostProcessProfile;

/// Sits in every playable level. On creation it applies the stored settings and loadout to
/// the player (the object tagged "Player"): look and aim sensitivity, the equipped weapons,
/// the firing scheme with the fire joystick, the frame-rate cap and the graphics quality.
/// A stored value the level cannot use (an unknown weapon id, a frame rate outside 10 to
/// 1000, a quality outside 0 to 3, a sensitivity that is not a number) gives way to its
/// first-run value with one log line, and stays in the store as it is.
class PlayerInitilization : public Component {
 public:
  static constexpr std::string_view kPlayerTag = "Player";
  static constexpr std::string_view kLightsTag = "Lights";

  /// Switched by the graphics quality (an asset shared with the cameras that use it); the
  /// main camera's profile when unset.
  std::shared_ptr<PostProcessProfile> postProccessing;
  /// The level's extra lights; the object tagged "Lights" replaces it at creation.
  Ref<SceneObject> lights;

  static void Describe(Schema<PlayerInitilization>& s);

  void OnCreate() override;
  /// With --dev only: holding J deletes every stored key, in every frame it is held.
  void FrameTick() override;

  /// Applies a graphics quality level (0 to 3) to this level and stores it; a level
  /// outside the table changes nothing.
  void SetGraphicsQuality(int graphicsQuality);

 private:
  PostProcessProfile* Profile() const;
};

}  // namespace rw
