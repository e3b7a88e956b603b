#include "player/player.h"

#include <algorithm>
#include <string>

#include "common/presentation.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/preferences.h"
#include "platform/video_ads.h"
#include "player/death_rewards.h"
#include "player/player_ad_placements.h"
#include "player/wave_counter.h"
#include "state/preference_keys.h"
#include "state/stored_progress.h"
#include "weapons/player_shoot.h"
#include "weapons/zombie_target.h"

namespace rw {
namespace {

constexpr std::string_view kRegenerate = "RegenerateHealth";
constexpr float kRegenerationPeriod = 0.05f;  // seconds per health point: 20 per second
constexpr float kAddPointsSeconds = 1.0f;
constexpr float kSubtractPointSeconds = 2.0f;
constexpr int kHurtSounds = 4;
const Vector3 kJoltOnCorpse{-12000, 0, 0};  // newton-metre-seconds about the body's axes
const Vector3 kTipOver{-50000, 0, 0};
// Per second. A body lying on its side rolls at the least push, and the blows on it sent
// it tumbling metres away; this much damping lets a blow jolt it and the body lie again.
constexpr float kCorpseAngularDrag = 2;

int WaveReached(Scene& scene, int fallback) {
  for (const char* tag : {"AdaptiveZombieSpawnerManager", "ZombieSpawnerManager"}) {
    if (SceneObject* manager = scene.FindWithTag(tag)) {
      const auto* counter = manager->GetComponent<WaveCounter>();
      return counter ? counter->currentWave() : fallback;
    }
  }
  return fallback;
}

}  // namespace

void Player::OnCreate() {
  RefreshHealth();
  if (adaptiveSurvivalPlayer) {
    ShowText(pointsText, std::to_string(points));
    Show(pointsIndicator, true);
  }
}

void Player::RefreshHealth() {
  ShowText(healthText, std::to_string(health));
  SetFill(healthBar, static_cast<float>(health) / kFullHealth);
}

Vector3 Player::BodyCentre() const {
  if (const auto* capsule = object().GetComponent<CapsuleCollider>()) {
    return transform().TransformPoint(capsule->center);
  }
  return transform().position();
}

void Player::TakeDamage(int damage) {
  if (playerShoot) playerShoot->healing = false;
  CancelRepeating(kRegenerate);
  SetTrigger(canvasAnimator, "TakeDamage");
  SetTrigger(playerHeadAnimator, "TakeDamage");
  if (dead) {
    if (playerRb) playerRb->AddRelativeTorque(kJoltOnCorpse, ForceMode::Impulse);
    return;
  }
  PlayHurtSound();
  health -= damage;
  RefreshHealth();
  if (health <= 0) {
    Die();
    return;
  }
  if (regenerateHealth) {
    StartRepeating(kRegenerate, &Player::RegenerateHealth, regenerateHealthDelay,
                   kRegenerationPeriod);
  }
}

void Player::PlayHurtSound() {
  const int index = scene().random().Range(0, kHurtSounds);
  if (index >= static_cast<int>(maleHurt.size())) {
    contentErrors_.Report(*this, "Player", "maleHurt",
                          WithNumber("holds ", maleHurt.size()) + " clips; it needs 4");
    return;
  }
  if (hurtSource) {
    hurtSource->clip = maleHurt[index];
    hurtSource->Play();
  }
}

void Player::RegenerateHealth() {
  if (health >= kFullHealth) {
    if (playerShoot) playerShoot->healing = false;
    CancelRepeating(kRegenerate);
    return;
  }
  health += 1;
  RefreshHealth();
}

void Player::UpdatePoints() {
  if (!adaptiveSurvivalPlayer) return;
  points += 1;
  if (SceneObject* popup = Instantiate(scene(), addPointsPrefab, addPointsHolder.get())) {
    scene().Remove(*popup, kAddPointsSeconds);
  }
  ShowText(pointsText, std::to_string(points));
}

void Player::UpdatePointsNegative(int negative) {
  if (SceneObject* popup = Instantiate(scene(), subtractPointPrefab, addPointsHolder.get())) {
    if (auto* label = popup->GetComponentInChildren<Text>()) {
      label->text = WithNumber("-", negative);
    }
    scene().Remove(*popup, kSubtractPointSeconds);
  }
  ShowText(pointsText, std::to_string(points));
}

void Player::SetDisabledOnDeath(bool on) {
  for (const auto& component : disableOnDeath) {
    if (component) component->enabled = on;
  }
}

void Player::Die() {
  if (Input* input = Input::Of(scene())) {
    input->SetCursorLockState(CursorLockMode::None);
    input->SetCursorVisible(true);
  }
  dead = true;
  ShowText(statisticsText1, WithNumber("Kills: ", zombiesKilled));
  if (deathMusic) deathMusic->Play();
  waves = WaveReached(scene(), waves);

  const int roll = scene().random().Range(0, 100);
  const DeathRewards rewards = RewardDeath(zombiesKilled, headShots, waves, roll, tutorialNow);
  waves = rewards.waves;
  moneyEarned = rewards.moneyEarned;
  cratesEarned = rewards.cratesEarned;

  PreferenceStore* store = PreferenceStore::Of(scene());
  // One transaction: a crash must not leave a crate without its money, or the reverse.
  if (store) {
    store->WriteTogether([&] {
      if (rewards.crateWon) AddToCounter(*store, keys::kCrates, 1);
      AddToCounter(*store, keys::kMoney, moneyEarned);
      const int best = store->GetInt(keys::kHighscore, 0);
      if (best < waves) store->SetInt(keys::kHighscore, HighscoreAfterDeath(best, waves));
    });
  }
  ShowText(cratesEarnedText, rewards.crateWon ? "+1X" : "+0X");
  ShowText(moneyEarnedText, WithNumber("+", moneyEarned));

  const bool levelPlayer = playerShoot && playerShoot->levelPlayer;
  if (levelPlayer) {
    ShowText(statisticsText3, "FAILure");
    ShowText(statisticsText2, WithNumber("Headshots: ", headShots));
  } else {
    ShowText(statisticsText2, WithNumber("Waves: ", waves - 1));
    ShowText(statisticsText3, WithNumber("Best: ", store ? store->GetInt(keys::kHighscore, 0) : 0));
  }

  if (playerShoot) {
    SetBool(playerShoot->healAnimator, "StartHeal", false);
    playerShoot->SwitchWeapon(playerShoot->EquippedWeapon(0));
  }
  SetBool(playerAnimator, "Dead", true);
  SetDisabledOnDeath(false);
  if (playerRb) {
    playerRb->constraints = RigidbodyConstraints::None;
    // Zombies stop short of the body's centre, but a body lying down reaches further: their
    // capsules would shove it about. Blows still jolt it.
    playerRb->excludeLayers = LayerMask::Of({layers::kZombieBody});
    playerRb->AddRelativeTorque(kTipOver, ForceMode::Impulse);
    authoredAngularDrag_ = playerRb->angularDrag;
    playerRb->angularDrag = std::max(*authoredAngularDrag_, kCorpseAngularDrag);
  }

  const VideoAds* ads = VideoAds::Of(scene());
  if (!ads || !ads->IsReady("respawnVideo")) SetBool(canvasAnimator, "Revive", true);
  if (levelPlayer) SetBool(canvasAnimator, "Revive", true);
  SetTrigger(canvasAnimator, "GameOver");
}

void Player::RequestRespawn() {
  if (respawned) return;
  respawned = true;
  if (PlayerAdPlacements* placements = FindAdPlacements(scene())) placements->respawnAd();
}

void Player::Respawn() {
  for (SceneObject* zombie : scene().FindAllWithTag("Zombie")) {
    if (auto* target = zombie->GetComponent<ZombieTarget>()) target->Die();
  }
  if (PreferenceStore* store = PreferenceStore::Of(scene())) {
    store->WriteTogether([&] {
      if (CrateWon(cratesEarned, waves)) AddToCounter(*store, keys::kCrates, -1);
      AddToCounter(*store, keys::kMoney, -moneyEarned);
    });
  }

  dead = false;
  // The death tipped the body over and freed it to spin; the body controller needs it
  // upright and still, or its pushes send the revived player tumbling off the map.
  if (playerRb) {
    playerRb->constraints = RigidbodyConstraints::FreezeRotation;
    playerRb->excludeLayers = {};
    if (authoredAngularDrag_) playerRb->angularDrag = *authoredAngularDrag_;
    playerRb->SetAngularVelocity({0, 0, 0});
  }
  SetDisabledOnDeath(true);
  health = kFullHealth;
  RefreshHealth();
  if (deathMusic) deathMusic->Stop();
  if (playerShoot) playerShoot->SwitchWeapon(playerShoot->EquippedWeapon(1));
  SetBool(playerAnimator, "Dead", false);
  SetBool(canvasAnimator, "Revive", true);
  // Blows on the corpse set the flash and the head shake; the revived player, at full
  // health, must not see them play out.
  for (const Ref<Animator>& animator : {canvasAnimator, playerHeadAnimator}) {
    if (animator) animator->ResetTrigger("TakeDamage");
  }
}

void Player::WithdrawSecondLife() {
  if (!dead) return;
  // "Revive" marks a death without a second life; the game-over trigger shows that screen.
  SetBool(canvasAnimator, "Revive", true);
  SetTrigger(canvasAnimator, "GameOver");
}

void Player::ResetLevel() {
  if (PlayerAdPlacements* placements = FindAdPlacements(scene())) placements->resetLevelAd();
}

void Player::ReturnToMenu() {
  if (PlayerAdPlacements* placements = FindAdPlacements(scene())) placements->returnToMenuAd();
}

}  // namespace rw
