#pragma once

// Rules both wave managers share: which template a spawn takes, which waves bring a boss,
// where a spawn goes, and the heads-up texts.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "platform/schema/template_ref.h"

namespace rw {

class ContentErrors;
class Text;

/// Ordinary templates 0 to 2 by the cumulative bounds p0 < p1 < p2 in `probabilities`:
/// 0 if 0 < r < p0, 1 if p0 < r < p1, 2 if p1 < r < p2, and 0 in every other case (r = 0,
/// r on a bound, r beyond p2). Fewer than three bounds count as missing ones.
int OrdinaryTemplateIndex(float r, const std::vector<float>& probabilities);

/// Every wave whose number is a multiple of `period` brings a boss; a period of 0 none.
bool IsBossWave(int wave, int period);

/// Zombies per batch: the wave's amount shared out over its batches, truncating; 0 when
/// there are no batches.
int BatchSize(int amount, int batches);

/// The next wave's amount: `amount` plus `increment`, held at the ends of the int range
/// however extreme the authored values.
int GrownAmount(int amount, int increment);

/// What one wave manager needs to report its content faults and name its fields.
struct WaveContent {
  const Component& owner;
  std::string_view type;
  ContentErrors& errors;
};

/// Draws the ordinary template of one spawn (one draw in [0, 1]).
int DrawOrdinaryTemplate(Random& random, const std::vector<float>& probabilities,
                         const WaveContent& content);

/// A copy of `templates[index]` at the spawn point's position and rotation, or null, with
/// the fault reported, when the list has no such entry.
SceneObject* SpawnAt(const std::vector<TemplateRef>& templates, int index, const Transform& point,
                     const WaveContent& content);

/// Writes `prefix` followed by the number into the label, if there is one.
void ShowCount(const Ref<Text>& label, std::string_view prefix, int value);

}  // namespace rw
