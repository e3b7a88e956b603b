/*
 * Builds the zombies, walls and fully wired player that shooting and damage tests need, without a
 * scene file. PlayerRig first creates the dormant player with its child objects, then points
 * Player and PlayerShoot at them, then adds empty hands as the first weapon. Tests may add weapons
 * and change fields before Awaken brings the player to life. TestZombie stands in for a real enemy
 * and counts what is done to it.
 */
#include "support/player_rig.h"

namespace rw::testing {
namespace {

using P = AnimatorParameterType;

// Makes a dormant child holding one component and returns the component, whose object() can in
// turn be the parent of further parts.
template <class T>
T& Add(World& world, std::string name, SceneObject& parent) {
  SceneObject& object = world.scene().CreateDormantObject(std::move(name), &parent.transform);
  return object.AddComponent<T>();
}

SceneObject& Child(World& world, std::string name, SceneObject& parent) {
  return world.scene().CreateDormantObject(std::move(name), &parent.transform);
}

}  // namespace

// The controller has just the state Idle, and defaultState must keep matching that name. The
// parameters are what the callers care about.
std::shared_ptr<const AnimatorController> ParameterController(
    std::vector<AnimatorParameter> parameters) {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = std::move(parameters);
  controller->states.push_back({"Idle", {}, 1.0f, {}});
  controller->defaultState = "Idle";
  return controller;
}

// Hits on a dead zombie are ignored, and a killing hit does not count as a stun. With 30 health,
// two stunning hits of 20 leave 10 and then -10: hitsTaken is 2, stunRequests is 1, and health is
// not raised back to 0.
void TestZombie::TakeDamage(int damageTaken, bool stun) {
  if (dead) return;
  ++hitsTaken;
  health -= damageTaken;
  if (health <= 0) {
    dead = true;
  } else if (stun) {
    ++stunRequests;
  }
}

// Counts calls even when already dead. TakeDamage sets dead without coming here, so dieCalls shows
// only calls made from outside.
void TestZombie::Die() {
  ++dieCalls;
  dead = true;
}

// Body and head are separate triggers told apart by tag, both on layer 9, which the rig's
// shootMask includes. Measured from their objects' origins, the box reaches from 1 up to 1.6 and
// the sphere from 1.75 down to 1.6, so they meet without overlapping.
ZombieRig CreateZombie(World& world, Vector3 position, int health) {
  SceneObject& root = world.Create("Zombie");
  root.SetTag("Zombie");
  root.transform.SetPosition(position);
  auto& zombie = root.AddComponent<TestZombie>();
  zombie.health = health;

  SceneObject& body = world.Create("Body", &root);
  body.SetTag("ZombieHitBox");
  body.SetLayer(9);
  body.transform.localPosition = {0, 1, 0};
  auto& box = body.AddComponent<BoxCollider>();
  box.size = {0.5f, 1.2f, 0.3f};
  box.isTrigger = true;

  SceneObject& head = world.Create("Head", &root);
  head.SetTag("ZombieHeadHitBox");
  head.SetLayer(9);
  head.transform.localPosition = {0, 1.75f, 0};
  auto& limb = head.AddComponent<Rigidbody>();
  limb.useGravity = false;
  auto& sphere = head.AddComponent<SphereCollider>();
  sphere.radius = 0.15f;
  sphere.isTrigger = true;
  return {&zombie, &root, &body, &head};
}

SceneObject& CreateWall(World& world, Vector3 position, Vector3 size) {
  SceneObject& wall = world.Create("Wall");
  wall.transform.SetPosition(position);
  wall.AddComponent<BoxCollider>().size = size;
  return wall;
}

PlayerRig::PlayerRig(World& w) : world(w) {
  Scene& scene = world.scene();
  root = &scene.CreateDormantObject("Player");
  root->SetTag("Player");
  root->SetLayer(8);
  rigidbody = &root->AddComponent<Rigidbody>();
  rigidbody->useGravity = false;
  rigidbody->constraints = RigidbodyConstraints::FreezeRotation;
  player = &root->AddComponent<Player>();
  shoot = &root->AddComponent<PlayerShoot>();
  body = &root->AddComponent<TestBody>();

  arms = &root->AddComponent<Animator>();
  arms->controller = ParameterController({{"Shoot", P::Trigger, 0},
                                          {"MeleeAttackNum", P::Int, 0},
                                          {"Aim", P::Bool, 0},
                                          {"Reload", P::Bool, 0},
                                          {"CurrentWeapon", P::Int, 0},
                                          {"Dead", P::Bool, 0}});
  head = &Add<Animator>(world, "Head", *root);
  // CurrentWeapon is a Float here but an Int on the arms, so the two controllers cannot share one
  // parameter list.
  head->controller = ParameterController({{"Aim", P::Bool, 0},
                                          {"CurrentWeapon", P::Float, 0},
                                          {"MeleeWeapon", P::Bool, 0},
                                          {"TakeDamage", P::Trigger, 0}});
  viewPivot = &head->transform();
  viewPivot->localPosition = {0, 1.6f, 0};
  shootStart = &Child(world, "ShootStart", head->object()).transform;
  weaponHolder = &Child(world, "WeaponHolder", head->object()).transform;
  // Offsets add up along the parents: the head is 1.6 above the player, the holder 0.2 below the
  // head, so holder and muzzle sit at 1.4, with the muzzle 0.5 further forward.
  weaponHolder->localPosition = {0, -0.2f, 0};
  muzzle = &Add<ParticleSystem>(world, "Muzzle", weaponHolder->object());
  muzzle->transform().localPosition = {0.1f, 0, 0.5f};
  sway = &weaponHolder->object().AddComponent<WeaponSway>();
  heal = &Add<Animator>(world, "Heal", *root);
  heal->controller = ParameterController({{"StartHeal", P::Bool, 0}});

  SceneObject& hud = Child(world, "HUD", *root);
  canvas = &hud.AddComponent<Animator>();
  canvas->controller = ParameterController(
      {{"TakeDamage", P::Trigger, 0}, {"GameOver", P::Trigger, 0}, {"Revive", P::Bool, 0}});
  hitMarker = &Add<Animator>(world, "HitMarker", hud);
  hitMarker->controller = ParameterController({{"Hit", P::Trigger, 0},
                                               {"HeadshotHit", P::Trigger, 0},
                                               {"HeadShotHit", P::Trigger, 0},
                                               {"KillConfirmed", P::Trigger, 0},
                                               {"HeadKillConfirmed", P::Trigger, 0}});
  weaponAudio = &Add<AudioSource>(world, "WeaponAudio", *root);
  hitAudio = &Add<AudioSource>(world, "HitAudio", *root);
  hurtAudio = &Add<AudioSource>(world, "HurtAudio", *root);
  deathMusic = &Add<AudioSource>(world, "DeathMusic", *root);
  deathMusic->clip = std::make_shared<AudioClip>("death", 8000, std::vector<float>(80000, 0.0f));
  ammoText = &Add<Text>(world, "AmmoText", hud);
  ammoBar = &Add<Image>(world, "AmmoBar", hud);
  healthText = &Add<Text>(world, "HealthText", hud);
  healthBar = &Add<Image>(world, "HealthBar", hud);
  medkitText = &Add<Text>(world, "MedkitText", hud);
  for (int i = 0; i < 3; ++i) {
    statistics[i] = &Add<Text>(world, "Statistics" + std::to_string(i + 1), hud);
  }
  moneyText = &Add<Text>(world, "MoneyEarned", hud);
  cratesText = &Add<Text>(world, "CratesEarned", hud);
  pickupButton = &Add<Button>(world, "PickupButton", hud);
  crosshair = &Add<CrosshairDistance>(world, "Crosshair", hud);
  aimButton = &Child(world, "AimButton", hud);
  reloadButton = &Child(world, "ReloadButton", hud);
  weaponUI = &Child(world, "WeaponUI", hud);
  switchButton = &Child(world, "SwitchButton", hud);
  shootButton = &Child(world, "ShootButton", hud);
  shootJoystick = &Child(world, "ShootJoystick", hud);
  medkitButton = &Child(world, "MedkitButton", hud);

  // Wiring comes after all the parts exist, because each assignment copies a pointer as it is at
  // that moment; a part created later would not reach these components.
  Player& p = *player;
  p.healthText = healthText;
  p.disableOnDeath = {body};
  p.playerRb = rigidbody;
  p.playerShoot = shoot;
  p.playerAnimator = arms;
  p.playerHeadAnimator = head;
  p.canvasAnimator = canvas;
  p.pickupWeaponButton = pickupButton;
  p.healthBar = healthBar;
  p.statisticsText1 = statistics[0];
  p.statisticsText2 = statistics[1];
  p.statisticsText3 = statistics[2];
  p.moneyEarnedText = moneyText;
  p.cratesEarnedText = cratesText;
  p.hurtSource = hurtAudio;
  for (int i = 0; i < 4; ++i) {
    p.maleHurt.push_back(std::make_shared<AudioClip>("hurt" + std::to_string(i), 8000,
                                                     std::vector<float>(800, 0.0f)));
  }
  p.deathMusic = deathMusic;

  PlayerShoot& s = *shoot;
  s.player = player;
  s.equippedWeapons = {0, 0, 0, 0};
  // Layer 9 is the one CreateZombie gives to body and head. The player's own layer, 8, is in none
  // of the three masks.
  s.shootMask = LayerMask::Of({0, 9});
  s.shootDetectorMask = LayerMask::Of({11});
  s.weaponPickupMask = LayerMask::Of({0, 12});
  s.playerAnimator = arms;
  s.playerHeadAnimator = head;
  s.shootStart = shootStart;
  s.weaponSway = sway;
  s.weaponRecoilTransform = weaponHolder;
  s.headRecoilTransform = viewPivot;
  s.aimButton = aimButton;
  s.reloadButton = reloadButton;
  s.weaponUI = weaponUI;
  s.switchWeaponButton = switchButton;
  s.shootButton = shootButton;
  s.shootJoystick = shootJoystick;
  s.medKitPickupButton = medkitButton;
  s.ammoText = ammoText;
  s.ammoCircleBar = ammoBar;
  s.rbController = body;
  s.dropOffset = shootStart;
  s.healAnimator = heal;
  s.medkitText = medkitText;
  s.hitMarker = hitMarker;
  s.audioSource = weaponAudio;
  s.hitMarkeraudioSource = hitAudio;
  s.crosshairDist = crosshair;

  // Must be the first weapon added: it takes index 0, which the four equipped slots set above
  // refer to, and weapons.front() below needs an entry.
  AddWeapon("EmptyHands", [](PlayerWeapon& hands) {
    hands.magazineSize = 0;
    hands.weaponId = 0;
  });
  s.currentWeapon = weapons.front();
}

// The id defaults to the weapon's index, so the first one added after the empty hands gets 1. The
// author callback runs after the defaults and can replace them, but before the weapon joins the
// lists. Both lists grow together, so an index means the same weapon in the rig and in
// PlayerShoot.
PlayerWeapon& PlayerRig::AddWeapon(std::string name,
                                   const std::function<void(PlayerWeapon&)>& author) {
  auto& weapon = Add<PlayerWeapon>(world, std::move(name), weaponHolder->object());
  weapon.muzzleFlash = muzzle;
  weapon.weaponId = static_cast<int>(weapons.size());
  author(weapon);
  weapons.push_back(&weapon);
  shoot->weapons.push_back(&weapon);
  return weapon;
}

// Kept out of the constructor so that a test can finish its changes while the player is still
// dormant.
void PlayerRig::Awaken() {
  world.scene().Awaken(*root);
}

}  // namespace rw::testing
