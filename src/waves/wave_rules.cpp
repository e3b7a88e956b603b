/*
 * Holds the arithmetic and spawning steps that the wave loop calls, with no state of their own.
 * DrawOrdinaryTemplate picks an index, and SpawnAt turns an index and a point into a zombie or a
 * reported null.
 */
#include "waves/wave_rules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/content_errors.h"
#include "platform/schema/template_pool.h"
#include "platform/ui.h"

namespace rw {

int OrdinaryTemplateIndex(float r, const std::vector<float>& probabilities) {
  float lower = 0;
  for (int index = 0; index < 3 && index < static_cast<int>(probabilities.size()); ++index) {
    const float upper = probabilities[index];
    // With bounds 0.5, 0.8 and 1, r = 0.6 fails the first test and gives 1. Both comparisons are
    // strict, so r = 0.5 matches no interval and falls through to 0.
    if (r > lower && r < upper) return index;
    lower = upper;
  }
  return 0;
}

bool IsBossWave(int wave, int period) {
  // The zero test must come first, as a remainder by zero is undefined.
  return period != 0 && wave % period == 0;
}

int BatchSize(int amount, int batches) {
  return batches > 0 ? amount / batches : 0;
}

int GrownAmount(int amount, int increment) {
  // Added in 64 bits because the int sum could overflow before the clamp sees it.
  const std::int64_t grown = std::int64_t{amount} + increment;
  return static_cast<int>(std::clamp<std::int64_t>(grown, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

int DrawOrdinaryTemplate(Random& random, const std::vector<float>& probabilities,
                         const WaveContent& content) {
  const float r = random.Range(0.0f, 1.0f);
  if (probabilities.size() < 3) {
    content.errors.Report(content.owner, content.type, "zombieProbabilities",
                          "holds " + std::to_string(probabilities.size()) + " bounds; it needs 3");
  }
  // Short lists still work after the report: r = 0.9 with just 0.5 and 0.8 gives template 0.
  return OrdinaryTemplateIndex(r, probabilities);
}

SceneObject* SpawnAt(const std::vector<TemplateRef>& templates, int index, const Transform& point,
                     const WaveContent& content) {
  // Only the upper end is checked, so callers must pass an index of 0 or more.
  if (index >= static_cast<int>(templates.size()) || !templates[index]) {
    content.errors.Report(content.owner, content.type, "zombiePrefabs",
                          "has no template at entry " + std::to_string(index));
    return nullptr;
  }
  return TemplatePool::Of(content.owner.scene())
      .Spawn(templates[index], point.position(), point.rotation());
}

void ShowCount(const Ref<Text>& label, std::string_view prefix, int value) {
  if (!label) return;
  label->text = prefix;
  label->text += std::to_string(value);
}

}  // namespace rw
