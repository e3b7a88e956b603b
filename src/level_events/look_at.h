#pragma once

// A distance prompt: while the player is near an objective point and faces it, a prompt
// image shows, and a label reads how far the point is (or, on a survival map, what to do).

#include "common/content_errors.h"
#include "platform/scene.h"

namespace rw {

class ContentFindings;
class Text;

template <class T>
class Schema;

class LookAt : public Component {
 public:
  static void Describe(Schema<LookAt>& s);
  static void CheckContent(const LookAt& prompt, ContentFindings& findings);

  /// Degrees between the player's forward axis and the point beyond which the image hides.
  static constexpr float kFacingAngle = 75;
  /// Seconds between two updates.
  static constexpr float kPeriod = 0.5f;

  /// The player, found by tag on the first frame.
  Ref<Transform> player;
  /// Optional: reads the whole metres to the point, or "Clear Rubble".
  Ref<Text> distText;
  /// The objective point measured to.
  Ref<Transform> distance;
  /// The prompt image.
  Ref<SceneObject> image;
  /// Metres: the image shows only nearer than this.
  int disableDist = 5;
  /// The label gives the instruction instead of the distance.
  bool survivalClear = false;

  void OnFirstFrame() override;
  /// Shows or hides the image and writes the label; a repeating call every half second.
  void getDistance();

 private:
  ContentErrors contentErrors_;
};

}  // namespace rw
