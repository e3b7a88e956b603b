/*
 * Loads the authored zombie templates through the content library and checks that each is wired
 * the way the zombie code expects, then watches them move, fight and fall. Components must be
 * registered before a template is loaded, and the instance joins the same world as the arena's
 * player. Structure, death and chase are checked for each of the five kinds separately. Gaits and
 * boss strength are compared between kinds, with the wave and the relevant draws held equal so
 * that the differences come from the templates.
 */
#include <gtest/gtest.h>

#include "app/game_components.h"
#include "menus/game_manager.h"
#include "platform/content.h"
#include "support/zombie_arena.h"

namespace rw {
namespace {

using testing::World;
using testing::ZombieArena;

// The authored zombies, read from content the way the game reads them.
class ZombieTemplateTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Runs after the members are built but before any test body, so the registry is filled by the
  // time the first template is loaded.
  ZombieTemplateTest() { RegisterGameComponents(registry); }

  // Throws if the template cannot be loaded, which GoogleTest reports as a failure of the running
  // test. The quaternion is the identity, so the zombie faces +z.
  SceneObject& SpawnAuthored(const std::string& path, Vector3 at) {
    ContentResult<TemplateRef> loaded = content.LoadTemplate(path);
    if (!loaded.ok()) throw std::runtime_error(loaded.error().message);
    SceneObject* zombie = Instantiate(world.scene(), loaded.value(), at, Quaternion(1, 0, 0, 0));
    // Makes physics take over the positions of the new objects now, so that colliders are in place
    // before the first step.
    PhysicsWorld::Of(world.scene()).SyncTransforms();
    return *zombie;
  }

  ComponentRegistry registry;
  World world;
  ZombieArena arena{world};
  ContentLibrary content{registry};
};

TEST_P(ZombieTemplateTest, IsAHitBoxHumanoidThatFallsAsARagdoll) {
  // Behind the zombie, which faces away from it, so the checks and the fall are not mixed up with
  // a chase.
  arena.PlacePlayer({0, 1, -15});
  SceneObject& root = SpawnAuthored(std::string("zombies/") + GetParam(), {0, 0, 5});
  Zombie* zombie = root.GetComponent<Zombie>();
  ASSERT_NE(zombie, nullptr);
  EXPECT_TRUE(root.CompareTag("Zombie"));
  EXPECT_EQ(zombie->playerScript.get(), arena.player);
  ASSERT_TRUE(zombie->zombieModelMesh);
  ASSERT_GE(zombie->zombieModelMesh->materials.size(), 2u);
  EXPECT_EQ(zombie->zombieModels.size(), 2u);
  EXPECT_EQ(zombie->zombieDeathSounds.size(), 4u);
  EXPECT_TRUE(zombie->eyeDeathMaterial);
  ASSERT_TRUE(zombie->zombieAnimator);
  for (const char* parameter : {"Speed", "Attack", "HitReaction", "Stun"}) {
    EXPECT_TRUE(zombie->zombieAnimator->HasParameter(parameter)) << parameter;
  }
  ASSERT_TRUE(zombie->shootDetectorCollider);
  const SceneObject& detector = zombie->shootDetectorCollider->object();
  EXPECT_TRUE(detector.CompareTag("ShootDetector"));
  EXPECT_EQ(detector.layer(), layers::kShootDetector);
  ASSERT_TRUE(zombie->zombieHead);
  EXPECT_TRUE(zombie->zombieHead->object().CompareTag("ZombieHeadHitBox"));
  EXPECT_TRUE(zombie->zombieHead->object().GetComponent<Collider>()->isTrigger);

  // Every hit box is a limb of the ragdoll with a body of its own, so a hit can push it.
  ASSERT_EQ(zombie->ragdollRbs.size(), 7u);
  ASSERT_EQ(zombie->ragdollColliders.size(), 7u);
  // Order matters in the limb lists: the last entry is the head, and entry 0 is the one whose
  // height and freezing are followed below.
  EXPECT_EQ(&zombie->ragdollRbs[6]->object(), &zombie->zombieHead->object());
  // While the zombie lives, the animation carries the limbs: their bodies are kinematic and the
  // ragdoll colliders off, and only the trigger hit boxes respond to shots. Both lists must name
  // the same limb at the same index.
  for (std::size_t i = 0; i < 7; ++i) {
    const SceneObject& limb = zombie->ragdollRbs[i]->object();
    EXPECT_TRUE(limb.CompareTag("ZombieHitBox") || limb.CompareTag("ZombieHeadHitBox"))
        << limb.name;
    EXPECT_EQ(limb.layer(), layers::kZombieHitBox);
    EXPECT_TRUE(zombie->ragdollRbs[i]->isKinematic) << limb.name;
    EXPECT_FALSE(zombie->ragdollColliders[i]->enabled) << limb.name;
    EXPECT_EQ(&zombie->ragdollColliders[i]->object(), &limb);
    EXPECT_TRUE(limb.GetComponent<Collider>()->isTrigger) << "hit box of " << limb.name;
  }

  world.StepSeconds(0.5);
  // Read after half a second of animation, so the fall is measured from the living pose and not
  // from the pose in which the template was authored.
  const float hipsHeight = zombie->ragdollRbs[0]->transform().position().y;
  // Far more than the health of any kind, so a single hit kills the bosses as well.
  zombie->TakeDamage(10000, false);
  ASSERT_TRUE(zombie->dead);
  EXPECT_EQ(zombie->zombieModelMesh->materials[1], zombie->eyeDeathMaterial);
  world.StepSeconds(1.5);
  EXPECT_LT(zombie->ragdollRbs[0]->transform().position().y, hipsHeight - 0.3f)
      << "the corpse falls";
  // This is 4.5 s after death: late enough for a corpse that may freeze from 2 s on, and early
  // enough that it has not yet been removed at 7 s.
  world.StepSeconds(3);
  EXPECT_TRUE(zombie->ragdollRbs[0]->isKinematic) << "the settled corpse freezes";
}

TEST_P(ZombieTemplateTest, NoticesAndChasesThePlayer) {
  arena.PlacePlayer({0, 1, 8});
  SceneObject& root = SpawnAuthored(std::string("zombies/") + GetParam(), {0, 0, 0});
  Zombie& zombie = *root.GetComponent<Zombie>();
  world.StepSeconds(0.2);
  ASSERT_TRUE(zombie.inSight);
  // Taken after the player has been noticed. Getting over 1 m closer in 2.5 s shows a real chase,
  // and the 12 s that follow leave time to arrive and finish a wind-up.
  const float start = glm::distance(root.transform.position(), Vector3(0, 0, 8));
  world.StepSeconds(2.5);
  EXPECT_LT(glm::distance(root.transform.position(), Vector3(0, 0, 8)), start - 1.0f);
  world.StepSeconds(12);
  EXPECT_LT(arena.player->health, 100) << "it reached and struck the player";
}

// Runs both parameterised tests for each name, ten in all. A new kind needs only its template's
// name here, without the folder that the tests put in front.
INSTANTIATE_TEST_SUITE_P(Authored, ZombieTemplateTest,
                         ::testing::Values("walker", "runner", "bloater", "brute", "butcher"));

// Each kind moves in its own way, measured on the bones the hit boxes ride on: a walker
// limps (one leg strides, the other drags), a runner sprints leaning forward, the heavy
// kinds sway from side to side.
TEST(ZombieTemplates, EachKindMovesInItsOwnGait) {
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  World world;
  ZombieArena arena(world);
  ContentLibrary content(registry);
  struct Gait {
    float leftStride, rightStride;  // degrees each leg swings through
    float lean;                     // metres the head is ahead of the hips, at most
    float sway;                     // degrees the chest rolls through
  };
  // `chance` is the draw against the kind's walking probability: low walks, high runs.
  auto measure = [&](const char* kind, float chance) {
    // The playback rate depends on the wave, so it is pinned to 1 for all the kinds compared.
    GameManager::wave = 1;
    arena.PlacePlayer({0, 1, 14});
    world.random().Queue({0, 1.0f, chance, 1.0f});
    SceneObject& root = *Instantiate(world.scene(), content.LoadTemplate(kind).value(), {0, 0, 0},
                                     Quaternion(1, 0, 0, 0));
    // Lets the zombie notice the player and settle into its gait before anything is measured.
    world.StepSeconds(0.5);
    Transform& hips = *root.transform.Find("Hips");
    Transform& chest = *root.transform.Find("Hips/Chest");
    Transform& head = *root.transform.Find("Hips/Chest/Head");
    Transform& left = *root.transform.Find("Hips/LeftLeg");
    Transform& right = *root.transform.Find("Hips/RightLeg");
    // The ranges start inside out, so the first value sets both ends.
    Vector2 leftRange{1e9f, -1e9f}, rightRange{1e9f, -1e9f}, rollRange{1e9f, -1e9f};
    float lean = -1e9f;
    auto widen = [](Vector2& range, float value) {
      range = {std::min(range.x, value), std::max(range.y, value)};
    };
    // Angles arrive as 0 to 360. Without this, a leg swinging from 350 to 10 degrees would count
    // as 340 degrees instead of 20.
    auto signedAngle = [](float degrees) { return degrees > 180 ? degrees - 360 : degrees; };
    for (int frame = 0; frame < 100; ++frame) {
      world.Step();
      widen(leftRange, signedAngle(EulerAngles(left.localRotation).x));
      widen(rightRange, signedAngle(EulerAngles(right.localRotation).x));
      widen(rollRange, signedAngle(EulerAngles(chest.localRotation).z));
      // The zero as fourth component drops the translation, so the offset from hips to head is
      // only turned into the zombie's own axes, where z points forward.
      const Vector3 ahead =
          root.transform.worldToLocal() * Vector4(head.position() - hips.position(), 0);
      lean = std::max(lean, ahead.z / root.transform.localScale.z);
    }
    world.scene().Remove(root);
    return Gait{leftRange.y - leftRange.x, rightRange.y - rightRange.x, lean,
                rollRange.y - rollRange.x};
  };
  const Gait limp = measure("zombies/walker", 0.1f);
  // With the left leg swinging through 20 degrees, the right one would have to exceed 30.
  EXPECT_GT(limp.rightStride, 1.5f * limp.leftStride) << "the left leg drags";
  EXPECT_GT(limp.leftStride, 10.0f) << "the dragged leg still moves";
  // The same kind is measured running and walking, so the comparison of lean is not affected by
  // differences in build.
  const Gait sprint = measure("zombies/runner", 0.9f);
  const Gait walk = measure("zombies/runner", 0.1f);
  EXPECT_GT(sprint.lean, walk.lean + 0.04f) << "the sprint leans into the run";
  EXPECT_GT(sprint.rightStride, 70.0f);
  for (const char* heavy : {"zombies/bloater", "zombies/brute", "zombies/butcher"}) {
    const float sway = measure(heavy, 0.1f).sway;
    EXPECT_GT(sway, 15.0f) << heavy << " sways as it walks";
    EXPECT_GT(sway, limp.sway) << heavy << " sways more than a walker";
  }
}

TEST(ZombieTemplates, BossesAreBiggerTougherAndHitHarder) {
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  World world;
  ZombieArena arena(world);
  ContentLibrary content(registry);
  auto spawn = [&](const char* path) {
    GameManager::wave = 1;
    // Fixes the model and a scale factor of 1, so that the heights compared below are the authored
    // ones. Gait and rate are left to chance because health, damage and size do not depend on
    // them.
    world.random().Queue({0, 1.0f});
    return Instantiate(world.scene(), content.LoadTemplate(path).value(), {0, 0, 0},
                       Quaternion(1, 0, 0, 0))
        ->GetComponent<Zombie>();
  };
  for (const char* ordinary : {"zombies/walker", "zombies/runner", "zombies/bloater"}) {
    Zombie* small = spawn(ordinary);
    for (const char* boss : {"zombies/brute", "zombies/butcher"}) {
      Zombie* big = spawn(boss);
      // Strictly more than double: against an ordinary zombie with 100 health a boss with 200
      // would fail.
      EXPECT_GT(big->health, 2 * small->health) << boss << " vs " << ordinary;
      EXPECT_GT(big->attackDamage, small->attackDamage) << boss << " vs " << ordinary;
      EXPECT_GT(big->transform().localScale.y, 1.2f * small->transform().localScale.y);
    }
  }
}

}  // namespace
}  // namespace rw
