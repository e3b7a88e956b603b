#include "player/kill_tally.h"

#include <algorithm>
#include <string>

#include "platform/ui/text.h"
#include "player/player.h"

namespace rw {
namespace {

constexpr float kRiseShare = 0.2f;  // of the pop spent swelling; the rest eases back

float PopSize(float age, float seconds, float peak) {
  const float t = std::clamp(age / std::max(1e-3f, seconds), 0.0f, 1.0f);
  if (t < kRiseShare) return 1 + (peak - 1) * t / kRiseShare;
  const float back = (t - kRiseShare) / (1 - kRiseShare);
  return 1 + (peak - 1) * (1 - back) * (1 - back);
}

}  // namespace

void KillTally::LateTick() {
  const Player* p = player.get();
  if (!p) return;
  // Game time: a pop under the pause screen holds until play goes on, when it can be seen.
  const float seconds = scene().time().deltaTime;
  Show(kills.get(), p->zombiesKilled, kills_, seconds);
  Show(headShots.get(), p->headShots, headShots_, seconds);
}

void KillTally::Show(Text* label, int value, Count& count, float seconds) const {
  if (!label) return;
  if (value != count.shown) {
    // The first number shown is where the count starts, not a change.
    count.age = count.shown < 0 ? 1e9f : 0;
    count.shown = value;
    label->text = std::to_string(value);
  } else if (count.age > popSeconds) {
    return;
  } else {
    count.age += seconds;
  }
  const float size = PopSize(count.age, popSeconds, std::max(1.0f, popScale));
  label->transform().localScale = {size, size, 1};
}

}  // namespace rw
