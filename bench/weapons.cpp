// Cost of the weapon handler: one shotgun shot of 8 pellets into a crowd of 50 zombies built
// like the real ones (a tree of limb hit boxes, each with its own body), and one frame of the
// handler while the trigger is held. Goal: a full shotgun shot under 100 microseconds.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "player/player.h"
#include "weapons/bullet_trail.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "weapons/zombie_target.h"

namespace {

using namespace rw;

constexpr int kZombies = 50;
constexpr float kFrameTime = 1.0f / 60.0f;

/// Never dies, so every pellet that lands runs the whole hit path.
class Dummy : public ZombieTarget {
 public:
  void TakeDamage(int, bool) override {}
  void Die() override {}
  bool isDead() const override { return false; }
  bool killCounted() const override { return false; }
  void MarkKillCounted() override {}
};

void AddLimb(Scene& scene, SceneObject& parent, const char* name, const char* tag, Vector3 at,
             Vector3 size) {
  SceneObject& limb = scene.CreateObject(name, &parent.transform);
  limb.SetTag(tag);
  limb.SetLayer(9);
  limb.transform.localPosition = at;
  limb.AddComponent<Rigidbody>().isKinematic = true;
  auto& box = limb.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = true;
}

/// Ten rows of five, 4 to 22 metres ahead, spread across the shotgun's cone.
void CreateCrowd(Scene& scene) {
  for (int i = 0; i < kZombies; ++i) {
    SceneObject& root = scene.CreateObject("Zombie");
    root.SetTag("Zombie");
    root.transform.SetPosition({(i % 5 - 2) * 0.6f, 0, 4 + (i / 5) * 2.0f});
    root.AddComponent<Dummy>();
    AddLimb(scene, root, "Hips", "ZombieHitBox", {0, 1.0f, 0}, {0.4f, 0.3f, 0.25f});
    AddLimb(scene, root, "Spine", "ZombieHitBox", {0, 1.35f, 0}, {0.45f, 0.4f, 0.25f});
    AddLimb(scene, root, "Head", "ZombieHeadHitBox", {0, 1.72f, 0}, {0.25f, 0.28f, 0.25f});
    for (float side : {-1.0f, 1.0f}) {
      AddLimb(scene, root, "UpperArm", "ZombieHitBox", {side * 0.33f, 1.4f, 0},
              {0.12f, 0.3f, 0.12f});
      AddLimb(scene, root, "LowerArm", "ZombieHitBox", {side * 0.35f, 1.1f, 0.1f},
              {0.1f, 0.3f, 0.1f});
      AddLimb(scene, root, "UpperLeg", "ZombieHitBox", {side * 0.12f, 0.7f, 0},
              {0.16f, 0.4f, 0.16f});
      AddLimb(scene, root, "LowerLeg", "ZombieHitBox", {side * 0.12f, 0.25f, 0},
              {0.13f, 0.45f, 0.13f});
    }
  }
}

TemplateRef Effect(const char* name, bool trail) {
  return TemplateRef::FromBuilder(name, [trail](SceneObject& root) {
    root.SetLayer(13);
    if (trail) root.AddComponent<BulletTrail>();
  });
}

struct Range {
  Scene scene{7};
  PlayerShoot* shoot = nullptr;
  PlayerWeapon* weapon = nullptr;

  explicit Range(int pellets) {
    CreateCrowd(scene);
    SceneObject& body = scene.CreateDormantObject("Player");
    body.SetTag("Player");
    auto& player = body.AddComponent<Player>();
    shoot = &body.AddComponent<PlayerShoot>();
    SceneObject& view = scene.CreateDormantObject("View", &body.transform);
    view.transform.localPosition = {0, 1.6f, 0};
    SceneObject& holder = scene.CreateDormantObject("Holder", &view.transform);
    SceneObject& muzzle = scene.CreateDormantObject("Muzzle", &holder.transform);
    muzzle.transform.localPosition = {0.1f, -0.1f, 0.6f};
    auto& flash = muzzle.AddComponent<ParticleSystem>();
    weapon = &scene.CreateDormantObject("Gun", &holder.transform).AddComponent<PlayerWeapon>();
    weapon->bulletsPerShot = pellets;
    weapon->magazineSize = 1'000'000;
    weapon->spreadFactorMultiplier = 0.01f;
    weapon->maxSpreadFactor = 0.06f;
    weapon->muzzleFlash = &flash;
    weapon->bloodEffect = Effect("Blood", false);

    player.playerShoot = shoot;
    shoot->player = &player;
    shoot->weapons = {weapon};
    shoot->currentWeapon = weapon;
    shoot->equippedWeapons = {0, 0, 0, 0};
    shoot->shootStart = &view.transform;
    shoot->weaponRecoilTransform = &holder.transform;
    shoot->headRecoilTransform = &view.transform;
    shoot->shootMask = LayerMask::Of({0, 9});
    shoot->weaponPickupMask = LayerMask::Of({0, 12});
    shoot->infiniteAmmo = true;
    shoot->hitEffect = Effect("Impact", false);
    shoot->bulletTrailPrefab = Effect("Trail", true);
    scene.Awaken(body);
    scene.Step(kFrameTime);  // the bodies take their places
  }

  /// Lets the effects of the shots so far expire, outside the timed region.
  void Settle() {
    for (int i = 0; i < 60; ++i) scene.Step(0.1f);
  }
};

void BM_ShotgunShot(benchmark::State& state) {
  Range range(8);
  // Every pellet leaves a trail; each one that lands in the crowd also leaves blood.
  const std::size_t before = range.scene.objectCount();
  range.weapon->fireRate = 0;
  range.shoot->AttemptShoot();
  state.counters["hits"] = double(range.scene.objectCount() - before - 8);
  range.Settle();
  int shots = 0;
  for (auto _ : state) {
    range.weapon->fireRate = 0;
    range.shoot->AttemptShoot();
    if (++shots % 256 == 0) {
      state.PauseTiming();
      range.Settle();
      state.ResumeTiming();
    }
  }
  state.SetLabel("8 pellets, 50 zombies of 11 hit boxes");
}
BENCHMARK(BM_ShotgunShot)->Unit(benchmark::kMicrosecond);

void BM_HandlerFrameWhileFiring(benchmark::State& state) {
  Range range(1);
  range.shoot->shooting = true;
  int frames = 0;
  for (auto _ : state) {
    range.weapon->fireRate = 0;  // fires in every measured frame
    range.shoot->FrameTick();
    if (++frames % 256 == 0) {
      state.PauseTiming();
      range.Settle();
      state.ResumeTiming();
    }
  }
  state.SetLabel("rifle firing every frame: cooldowns, shot, probes");
}
BENCHMARK(BM_HandlerFrameWhileFiring)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
