/*
 * Tracks the living bosses and drives their banner, sound and health bar. BossArrived adds a
 * zombie to bosses_ and restarts the banner; from then on LateTick drops the dead or removed ones,
 * redraws the bar from the health left and ages the banner. The name text is rewritten only when
 * the number of bosses changes, while the bar's fill follows their health each tick.
 */
#include "waves/boss_display.h"

#include <algorithm>
#include <cctype>

#include "platform/audio.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

constexpr std::size_t kUsualBosses = 4;  // room kept so arrivals seldom allocate
constexpr float kBannerFadeIn = 0.15f;   // seconds
constexpr float kBannerFadeOut = 0.6f;   // seconds
constexpr float kBannerSettle = 0.3f;    // seconds from the banner's swell to its size
constexpr float kBannerSwell = 0.35f;    // the banner arrives this much larger

std::string KindOf(const SceneObject& boss) {
  std::string kind = boss.name;
  // toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first.
  for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return kind;
}

}  // namespace

BossDisplay* BossDisplay::Of(Scene& scene) {
  SceneObject* player = scene.FindWithTag("Player");
  return player ? player->GetComponentInChildren<BossDisplay>() : nullptr;
}

void BossDisplay::OnCreate() {
  bosses_.reserve(kUsualBosses);
  if (SceneObject* shown = bar.get()) shown->SetActive(false);
  if (Text* text = banner.get()) text->object().SetActive(false);
}

void BossDisplay::BossArrived(SceneObject& boss) {
  Zombie* zombie = boss.GetComponent<Zombie>();
  if (!zombie || zombie->dead) return;
  // Full health is at least 1, which keeps the divisor in ShowBar above zero.
  bosses_.push_back({Ref<Zombie>(zombie), std::max(1, zombie->health)});
  if (Text* text = banner.get()) {
    text->text = "BOSS: " + KindOf(boss);
    // Must come before ShowBanner, which returns at once for an inactive banner. The call with 0
    // seconds sets the first frame's look, transparent and enlarged, so nothing is left over from
    // an earlier banner.
    text->object().SetActive(true);
    bannerAge_ = 0;
    ShowBanner(0);
  }
  if (AudioSource* sound = arrivalSound.get()) sound->Play();
  ShowBar(true);
}

void BossDisplay::LateTick() {
  // Game time: under the pause screen the banner waits for the player to come back.
  const float seconds = scene().time().deltaTime;
  // ForgetGone runs first because ShowBar dereferences every tracked zombie.
  ShowBar(ForgetGone());
  ShowBanner(seconds);
}

bool BossDisplay::ForgetGone() {
  const std::size_t before = bosses_.size();
  std::erase_if(bosses_, [](const Tracked& boss) {
    const Zombie* zombie = boss.zombie.get();
    return !zombie || zombie->dead;
  });
  return bosses_.size() != before;
}

void BossDisplay::ShowBar(bool countChanged) {
  if (SceneObject* shown = bar.get()) {
    // Switches the bar only when its state disagrees with the list: active with no bosses, or
    // inactive with some.
    if (shown->activeSelf() == bosses_.empty()) shown->SetActive(!bosses_.empty());
  }
  if (bosses_.empty()) return;
  int left = 0;
  int full = 0;
  for (Tracked& boss : bosses_) {
    const int health = boss.zombie->health;
    // A boss that gains health after its arrival fills the bar no further than full.
    boss.fullHealth = std::max(boss.fullHealth, health);
    left += std::max(0, health);
    full += boss.fullHealth;
  }
  // One bar for all tracked bosses: with 100 of 200 and 300 of 300 left it shows 400 / 500 = 0.8.
  // A boss that dies leaves both sums, so the fill can rise at that moment.
  if (Image* image = fill.get()) image->fillAmount = static_cast<float>(left) / full;
  if (!countChanged) return;
  if (Text* name = bossName.get()) {
    name->text = bosses_.size() == 1 ? KindOf(bosses_.front().zombie->object())
                                     : std::to_string(bosses_.size()) + " BOSSES";
  }
}

void BossDisplay::ShowBanner(float seconds) {
  Text* text = banner.get();
  if (!text || !text->object().activeSelf()) return;
  bannerAge_ += seconds;
  // A shorter bannerSeconds is stretched to 0.75 s so that both fades fit.
  const float length = std::max(kBannerFadeIn + kBannerFadeOut, bannerSeconds);
  if (bannerAge_ >= length) {
    text->object().SetActive(false);
    return;
  }
  const float in = std::min(1.0f, bannerAge_ / kBannerFadeIn);
  const float out = std::min(1.0f, (length - bannerAge_) / kBannerFadeOut);
  // The smaller ramp wins. With a length of 3 s, alpha climbs until 0.15 s, holds at 1, and falls
  // from 2.4 s on.
  text->color.a = std::min(in, out);
  const float settle = std::max(0.0f, 1.0f - bannerAge_ / kBannerSettle);
  // Squaring makes the shrink fast at first and gentle at the end: 1.35 at age 0, 1.0875 at 0.15
  // s, and 1 from 0.3 s.
  const float scale = 1.0f + kBannerSwell * settle * settle;
  text->transform().localScale = {scale, scale, 1};
}

}  // namespace rw
