// Feeds arbitrary text to the animator-controller reader and plays what it accepts for a
// few updates: bad controllers are refused with a message, never sampled out of bounds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/animation.h"
#include "platform/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<const rw::AnimatorController> controller;
  try {
    controller = std::make_shared<const rw::AnimatorController>(
        rw::ParseAnimatorController(text, "animators/Fuzz.json"));
  } catch (const rw::AnimationContentError&) {
    return 0;
  }
  rw::Scene scene(1);
  rw::Animator& animator = scene.CreateObject("Animated").AddComponent<rw::Animator>();
  animator.controller = controller;
  for (float step : {0.0f, 0.016f, 0.1f, 1.0f, 100.0f}) animator.Advance(step);
  return 0;
}
