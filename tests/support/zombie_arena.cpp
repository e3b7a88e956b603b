/*
 * Builds a small world in which zombies can walk, be hit and find the player. The arena lays a
 * floor, bakes a navigation mesh and wakes a player; Spawn then instantiates a template whose
 * builder, BuildZombie, assembles each copy from code. Solid boxes exist twice, as colliders in
 * the scene and as boxes in geometry_, and the two must agree for paths to match the walls.
 * StaticBoxGeometry instead derives such boxes from the colliders of a scene.
 */
#include "support/zombie_arena.h"

#include "menus/game_manager.h"
#include "platform/content.h"

namespace rw::testing {
namespace {

using P = AnimatorParameterType;

// The child stays dormant, so its components and fields can be filled in before it wakes with the
// rest of the zombie.
SceneObject& Child(SceneObject& parent, std::string name, Vector3 local, int layer) {
  SceneObject& child = parent.scene().CreateDormantObject(std::move(name), &parent.transform);
  child.transform.localPosition = local;
  child.SetLayer(layer);
  return child;
}

/// A limb: a kinematic body with a trigger hit box and a disabled solid ragdoll collider.
Rigidbody& Limb(Zombie& zombie, SceneObject& parent, std::string name, std::string tag,
                Vector3 local, Vector3 size) {
  SceneObject& limb = Child(parent, std::move(name), local, layers::kZombieHitBox);
  limb.SetTag(tag);
  auto& body = limb.AddComponent<Rigidbody>();
  body.isKinematic = true;
  body.mass = 10;
  auto& hitBox = limb.AddComponent<BoxCollider>();
  hitBox.size = size;
  hitBox.isTrigger = true;
  auto& ragdoll = limb.AddComponent<BoxCollider>();
  ragdoll.size = size;
  ragdoll.enabled = false;
  // Both lists grow together, so one index names the same limb in each: 0 is the body and 1 the
  // head, in the order BuildZombie adds them.
  zombie.ragdollRbs.emplace_back(body);
  zombie.ragdollColliders.emplace_back(static_cast<Collider&>(ragdoll));
  return body;
}

/// Clips by name from the shipped sound recipes.
std::vector<AudioClipPtr> Sounds(std::initializer_list<const char*> names) {
  // Assets lives only for this call; the clips keep the order of the names.
  Assets assets(DefaultContentDirectory());
  std::vector<AudioClipPtr> clips;
  for (const char* name : names) clips.push_back(assets.Get<AudioClipPtr>(name));
  return clips;
}

// Runs once for each copy, on its root. The author callback comes last, so it can override any
// field set here.
void BuildZombie(SceneObject& root, const ZombieOptions& options,
                 const std::vector<AudioClipPtr>& painSounds) {
  root.SetTag("Zombie");
  root.SetLayer(layers::kZombieBody);
  auto& capsule = root.AddComponent<CapsuleCollider>();
  capsule.center = {0, 1, 0};
  capsule.radius = 0.3f;
  capsule.height = 1.8f;
  auto& animator = root.AddComponent<Animator>();
  animator.controller = ZombieController();
  animator.applyRootMotion = true;
  auto& voice = root.AddComponent<AudioSource>();
  // Stays null without an agent, and the zombie is then given that null.
  NavMeshAgent* agent = nullptr;
  if (options.withAgent) {
    agent = &root.AddComponent<NavMeshAgent>();
    agent->radius = 0.3f;
    agent->speed = 1;
  }
  auto& zombie = root.AddComponent<Zombie>();
  zombie.zombieAnimator = &animator;
  zombie.zombieAudio = &voice;
  zombie.zombieCollider = &capsule;
  zombie.agent = agent;
  zombie.speedProbability = {0.5f};
  zombie.attackDistance = 1.5f;
  zombie.zombieDeathSounds = painSounds;

  // The head is a child of the body, so its offset adds up: 1.1 + 0.6 puts its centre 1.7 m above
  // the root.
  Rigidbody& body = Limb(zombie, root, "Body", "ZombieHitBox", {0, 1.1f, 0}, {0.5f, 0.8f, 0.3f});
  Rigidbody& head =
      Limb(zombie, body.object(), "Head", "ZombieHeadHitBox", {0, 0.6f, 0}, {0.3f, 0.3f, 0.3f});
  auto& neck = head.object().AddComponent<CharacterJoint>();
  neck.connectedBody = &body;
  // Half the head's 0.3 m height below its centre, so the joint turns about the bottom of the head
  // box.
  neck.anchor = {0, -0.15f, 0};
  neck.axis = {0, 1, 0};
  zombie.zombieHead = &head.transform();

  for (const char* name : {"ModelA", "ModelB"}) {
    SceneObject& model = Child(root, name, {0, 0, 0}, layers::kZombieBody);
    auto& mesh = model.AddComponent<SkinnedMeshRenderer>();
    mesh.materials = {MakeMaterial("skin", {0.4f, 0.5f, 0.3f, 1}),
                      MakeMaterial("eyes", {1, 0.9f, 0.2f, 1})};
    zombie.zombieModels.emplace_back(model);
  }
  // Both models are listed but only the first starts active.
  zombie.zombieModels[1]->SetActive(false);
  zombie.eyeDeathMaterial = MakeMaterial("dead eyes", {0.1f, 0.1f, 0.1f, 1});

  SceneObject& detector = Child(root, "ShootDetector", {0, 1, 0}, layers::kShootDetector);
  detector.SetTag("ShootDetector");
  auto& detectorBox = detector.AddComponent<BoxCollider>();
  // Two metres tall and centred 1 m up, the box reaches from the root's feet level to y = 2,
  // enclosing the body capsule.
  detectorBox.size = {0.8f, 2, 0.8f};
  detectorBox.isTrigger = true;
  zombie.shootDetectorCollider = &detectorBox;
  if (options.author) options.author(zombie);
}

void AddStaticBoxes(const SceneObject& object, NavGeometry& geometry) {
  // Returning here drops the whole subtree, since children of an inactive object are inactive too.
  if (!object.activeInHierarchy()) return;
  for (const BoxCollider* box : object.GetComponents<BoxCollider>()) {
    // Triggers block nobody, and a box with a rigidbody may move, so neither belongs in a fixed
    // mesh.
    if (!box->enabled || box->isTrigger || box->attachedRigidbody()) continue;
    const Transform& at = object.transform;
    // The collider's centre and size are local, so position, rotation and scale are applied here:
    // a unit box scaled by (10, 1, 2) becomes 10 by 1 by 2 m.
    geometry.AddBox(at.TransformPoint(box->center), at.rotation(), box->size * at.lossyScale());
  }
  for (const SceneObject* child : object.transform.children()) AddStaticBoxes(*child, geometry);
}

}  // namespace

NavGeometry StaticBoxGeometry(const Scene& scene) {
  NavGeometry geometry;
  for (const SceneObject* root : scene.RootObjects()) AddStaticBoxes(*root, geometry);
  return geometry;
}

std::shared_ptr<const AnimatorController> ZombieController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Speed", P::Int, 0},
                            {"Attack", P::Trigger, 0},
                            {"HitReaction", P::Int, 0},
                            {"Stun", P::Trigger, 0}};
  controller->states.push_back({"Idle", {}, 1.0f, {}});
  // Has to match the name of the state pushed above.
  controller->defaultState = "Idle";
  return controller;
}

// The root must carry a Zombie, which is dereferenced here. The agent is null when the options
// left it out.
ZombieParts PartsOf(SceneObject& root) {
  ZombieParts parts;
  parts.zombie = root.GetComponent<Zombie>();
  parts.animator = root.GetComponent<Animator>();
  parts.agent = root.GetComponent<NavMeshAgent>();
  parts.voice = root.GetComponent<AudioSource>();
  // BuildZombie does not set this field, so the value is whatever the zombie holds when PartsOf is
  // called.
  parts.modelMesh = parts.zombie->zombieModelMesh.get();
  return parts;
}

ZombieArena::ZombieArena(World& w, float halfSize)
    : world(w),
      navigation((w.scene().AddSystem<Animation>(), w.scene().AddSystem<Navigation>(w.scene()))),
      painSounds_(Sounds({"zombie_pain_1", "zombie_pain_2", "zombie_pain_3", "zombie_pain_4"})) {
  // The wave number is static, so a value left by an earlier test would carry over.
  GameManager::wave = 1;
  SceneObject& floor = world.Create("Floor");
  // One metre thick and centred at -0.5, the floor has its top at y = 0. A halfSize of 20 gives 40
  // by 40 m.
  floor.transform.SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().size = {2 * halfSize, 1, 2 * halfSize};
  geometry_.AddBox({0, -0.5f, 0}, Quaternion(1, 0, 0, 0), {2 * halfSize, 1, 2 * halfSize});
  RebuildNavMesh();

  Scene& scene = world.scene();
  // Dormant until Awaken below, so the tag, layer, components and hurt sounds are in place when
  // the player wakes.
  playerObject = &scene.CreateDormantObject("Player");
  playerObject->SetTag("Player");
  playerObject->SetLayer(layers::kPlayer);
  // The capsule is 2 m tall around the root, so a root at y = 1 stands on the floor.
  playerObject->transform.SetPosition({0, 1, 0});
  playerObject->AddComponent<Rigidbody>().isKinematic = true;
  auto& capsule = playerObject->AddComponent<CapsuleCollider>();
  capsule.radius = 0.4f;
  capsule.height = 2;
  player = &playerObject->AddComponent<Player>();
  player->maleHurt = Sounds({"player_hurt_1", "player_hurt_2", "player_hurt_3", "player_hurt_4"});
  scene.Awaken(*playerObject);
}

SceneObject& ZombieArena::AddWall(Vector3 center, Vector3 size) {
  SceneObject& wall = world.Create("Wall");
  wall.transform.SetPosition(center);
  wall.AddComponent<BoxCollider>().size = size;
  // The same box as the collider, unrotated. Boxes pile up in geometry_, so each rebuild covers
  // the floor and all earlier walls.
  geometry_.AddBox(center, Quaternion(1, 0, 0, 0), size);
  RebuildNavMesh();
  return wall;
}

void ZombieArena::RebuildNavMesh() {
  const std::string error = navigation.BuildNavMesh(geometry_, {});
  // A failed build throws, which stops the set-up instead of leaving tests to run without a usable
  // mesh.
  if (!error.empty()) throw std::runtime_error(error);
}

void ZombieArena::PlacePlayer(Vector3 position) {
  playerObject->transform.SetPosition(position);
  // Physics gets the new position at once, so queries made before the next frame find the player
  // there.
  PhysicsWorld::Of(world.scene()).SyncTransforms();
}

TemplateRef ZombieArena::ZombieTemplate(ZombieOptions options) const {
  return TemplateRef::FromBuilder(
      "test zombie", [options = std::move(options), pains = painSounds_](SceneObject& root) {
        BuildZombie(root, options, pains);
      });
}

ZombieParts ZombieArena::Spawn(Vector3 position, float yaw, ZombieOptions options) {
  SceneObject* root =
      Instantiate(world.scene(), ZombieTemplate(std::move(options)), position, Euler(0, yaw, 0));
  // Lets a test hit the new zombie's colliders before a frame has run.
  PhysicsWorld::Of(world.scene()).SyncTransforms();
  return PartsOf(*root);
}

}  // namespace rw::testing
