/*
 * Builds pairs of object trees from the same template, one handed out by the pool and one built by
 * Instantiate, and expects no difference between them. A walk lists each tree parent first, and
 * the comparison pairs objects by their index in those lists, then reads component fields through
 * the registry's descriptions. The fixture loads the Yard, switches the wave spawner off and feeds
 * both copies the same queued random values. The tests drive the pool through reuse after a death,
 * a tree that gained a child, and prewarming, checking the parked count along the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/schema.h"
#include "platform/schema/template_pool.h"
#include "support/game_stage.h"
#include "support/world.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

using testing::GameStage;
using testing::World;

// Lists the tree depth first, each parent before its children, so trees of the same shape give
// lists whose equal indices mean the same object.
void Collect(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (SceneObject* child : root.transform.children()) Collect(*child, out);
}

// Two trees compared field by field through the component types' descriptions; every
// difference is listed as "object path: Component.field".
class TreeComparison {
 public:
  TreeComparison(const ComponentRegistry& registry, SceneObject& a, SceneObject& b)
      : registry_(registry) {
    Collect(a, a_);
    Collect(b, b_);
  }

  std::vector<std::string> Differences() {
    // With unequal counts the indices no longer pair matching objects, so the comparison stops at
    // this one entry. It also keeps the loop below from reading past the end of the shorter list.
    if (a_.size() != b_.size()) return {"object counts differ"};
    for (std::size_t i = 0; i < a_.size(); ++i) CompareObjects(*a_[i], *b_[i]);
    return differences_;
  }

 private:
  std::string PathOf(const SceneObject& object) const {
    std::string path = object.name;
    // The climb ends at the parent of the first tree's root, so a path starts with the root's own
    // name and leaves out whatever the root hangs under.
    for (Transform* at = object.transform.parent(); at && at != a_[0]->transform.parent();
         at = at->parent()) {
      path = at->object().name + "/" + path;
    }
    return path;
  }

  void Differ(const SceneObject& at, const std::string& what) {
    differences_.push_back(PathOf(at) + ": " + what);
  }

  void CompareObjects(SceneObject& a, SceneObject& b) {
    if (a.name != b.name) Differ(a, "name");
    if (a.tag() != b.tag()) Differ(a, "tag");
    if (a.layer() != b.layer()) Differ(a, "layer");
    if (a.activeSelf() != b.activeSelf()) Differ(a, "active");
    if (a.activeInHierarchy() != b.activeInHierarchy()) Differ(a, "active in hierarchy");
    // Local values are compared exactly, with no tolerance. The roots can match too because both
    // copies are spawned at the same place and facing.
    if (a.transform.localPosition != b.transform.localPosition ||
        a.transform.localRotation != b.transform.localRotation ||
        a.transform.localScale != b.transform.localScale) {
      Differ(a, "transform");
    }
    // Components are paired by index, so a differing count ends the work on this object, while its
    // children are still compared as later list entries.
    if (a.components().size() != b.components().size()) return Differ(a, "component count");
    for (std::size_t k = 0; k < a.components().size(); ++k) {
      Component& ca = *a.components()[k];
      Component& cb = *b.components()[k];
      const ComponentType* type = registry_.TypeOf(ca);
      // A component without a registered type counts as a difference even if its partner has none
      // either, since there are no fields to read it by.
      if (!type || registry_.TypeOf(cb) != type) {
        Differ(a, "component " + std::to_string(k) + " type");
        continue;
      }
      if (bool(ca.enabled) != bool(cb.enabled)) Differ(a, type->name + ".enabled");
      if (ca.isActiveAndEnabled() != cb.isActiveAndEnabled()) Differ(a, type->name + " live");
      for (const FieldInfo& field : type->fields) {
        if (!Same(*field.type, field.address(type->owner(ca)), field.address(type->owner(cb)))) {
          Differ(a, type->name + "." + field.name);
        }
      }
    }
  }

  // A reference into a tree counts by the place of its target in that tree.
  template <class T>
  std::ptrdiff_t Place(const std::vector<SceneObject*>& tree, const T* target) const {
    // The result is -1 for null, -2 for a target outside the tree, and otherwise the index of the
    // owning object. A reference to the third object collected gives 2 in both trees, although the
    // pointers differ.
    if (!target) return -1;
    const SceneObject* owner;
    if constexpr (std::is_same_v<T, SceneObject>) {
      owner = target;
    } else {
      owner = &target->object();
    }
    auto found = std::find(tree.begin(), tree.end(), owner);
    return found == tree.end() ? -2 : found - tree.begin();
  }

  // Compares two values of one described type, calling itself for list elements and record fields.
  // References are judged by where they point, since each copy refers to its own objects.
  bool Same(const ValueType& type, void* a, void* b) {
    switch (type.kind) {
      case ValueKind::kList: {
        const std::size_t count = type.listSize(a);
        if (count != type.listSize(b)) return false;
        for (std::size_t i = 0; i < count; ++i) {
          if (!Same(*type.element, type.listElement(a, i), type.listElement(b, i))) return false;
        }
        return true;
      }
      case ValueKind::kRecord:
        return std::all_of(type.fields.begin(), type.fields.end(), [&](const FieldInfo& field) {
          return Same(*field.type, field.address(a), field.address(b));
        });
      case ValueKind::kObjectRef:
        return Place(a_, static_cast<Ref<SceneObject>*>(a)->get()) ==
               Place(b_, static_cast<Ref<SceneObject>*>(b)->get());
      case ValueKind::kTransformRef:
        return Place(a_, static_cast<Ref<Transform>*>(a)->get()) ==
               Place(b_, static_cast<Ref<Transform>*>(b)->get());
      case ValueKind::kComponentRef: {
        const Component* ta = type.boundComponent(a);
        const Component* tb = type.boundComponent(b);
        // If either side is null, the values match only when both are.
        if (!ta || !tb) return ta == tb;
        const std::ptrdiff_t pa = Place(a_, ta);
        if (pa != Place(b_, tb)) return false;
        // Neither is null here, so a negative place means both lie outside their trees, and then
        // they have to be the very same component.
        if (pa < 0) return ta == tb;
        // One object can carry several components, so the same place is not enough: the position
        // within the object's component list must agree as well.
        const auto& ka = ta->object().components();
        const auto& kb = tb->object().components();
        auto index = [](const auto& list, const Component* c) {
          return std::find_if(list.begin(), list.end(),
                              [&](const auto& p) { return p.get() == c; }) -
                 list.begin();
        };
        return index(ka, ta) == index(kb, tb);
      }
      case ValueKind::kUiEvent:
        return static_cast<UiEvent*>(a)->method() == static_cast<UiEvent*>(b)->method();
      default:
        // A type without a comparison function counts as different, so a field that cannot be
        // compared shows up in the list instead of passing unnoticed.
        return type.sameValue && type.sameValue(a, b);
    }
  }

  const ComponentRegistry& registry_;
  std::vector<SceneObject*> a_, b_;
  std::vector<std::string> differences_;
};

// The shipped zombies on the shipped Yard: a copy built from a tree that was hurt, killed,
// thrown about as a ragdoll and removed is the copy a fresh build gives.
class PooledZombies : public ::testing::Test {
 protected:
  void SetUp() override {
    // LoadNow gives back a value when loading fails, so an empty result is success.
    ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());
    world.Step();
    // The zombies alone: no wave takes parked trees while a test counts them.
    SceneObject* waves = world.scene().FindWithTag("ZombieSpawnerManager");
    ASSERT_NE(waves, nullptr);
    waves->SetActive(false);
  }

  TemplateRef Template(const std::string& path) {
    ContentResult<TemplateRef> loaded = stage.content.LoadTemplate(path);
    // A gtest ASSERT needs a function returning void, so a failed load is raised as an exception
    // here.
    if (!loaded.ok()) throw std::runtime_error(loaded.error().message);
    return loaded.value();
  }

  /// A copy from the pool and a fresh build, both drawing the same queued values.
  std::pair<SceneObject*, SceneObject*> SpawnTwins(const TemplateRef& source, Vector3 at,
                                                   Quaternion facing) {
    std::vector<float> draws;
    // Sixteen values, from 0.1 up to 0.85 in steps of 0.05.
    for (int i = 0; i < 16; ++i) draws.push_back(0.1f + 0.05f * float(i));
    world.random().Queue(draws);
    SceneObject* pooled = TemplatePool::Of(world.scene()).Spawn(source, at, facing);
    const std::size_t left = world.random().Queued();
    // The values the pooled copy left over are used up first, so that the fresh build starts again
    // from 0.1. If the first copy drew 6 of the 16, 10 are left, and the second must leave 10 too.
    Drain();
    world.random().Queue(draws);
    SceneObject* fresh = Instantiate(world.scene(), source, at, facing);
    EXPECT_EQ(world.random().Queued(), left) << "the two copies drew differently";
    Drain();
    return {pooled, fresh};
  }

  std::vector<std::string> Differences(SceneObject& a, SceneObject& b) {
    return TreeComparison(stage.content.registry(), a, b).Differences();
  }

  void Drain() {
    while (world.random().Queued() > 0) world.random().Value();
  }

  // The stage is built from the world's scene, so the world has to be declared first; it is then
  // also destroyed last.
  World world;
  GameStage stage{world.scene()};
};

TEST_F(PooledZombies, AReusedTreeMatchesAFreshCopyFieldByFieldAfterALifeOfPlay) {
  const Vector3 at{4, 0.1f, 6};
  const Quaternion facing = Euler(0, 30, 0);
  for (const char* path : {"zombies/walker", "zombies/runner", "zombies/brute"}) {
    SCOPED_TRACE(path);
    const TemplateRef source = Template(path);
    TemplatePool& pool = TemplatePool::Of(world.scene());
    // The level's wave manager parks a few copies of its zombies while it loads.
    const std::size_t warm = pool.ParkedCount(source);
    SceneObject* first = pool.Spawn(source, at, facing);
    ASSERT_NE(first, nullptr);
    // This reference is expected to turn empty once the corpse is removed, although the tree
    // itself stays parked for reuse.
    const Ref<SceneObject> firstRef(first);
    Zombie& zombie = *first->GetComponent<Zombie>();
    world.StepSeconds(1);
    zombie.TakeDamage(10, true);
    world.StepSeconds(0.5);
    zombie.TakeDamage(1000, true);
    ASSERT_TRUE(zombie.dead);
    // A changed root scale must be undone by the next spawn, or the comparison would list the
    // transform.
    first->transform.localScale = {2, 2, 2};
    world.StepSeconds(9);  // the ragdoll falls, settles and the corpse is removed
    EXPECT_FALSE(firstRef);
    // With nothing parked at first, the spawn builds a tree and its removal parks it: 1. With 3
    // parked, the spawn leaves 2 and the removal brings back 3.
    ASSERT_EQ(pool.ParkedCount(source), std::max<std::size_t>(warm, 1));

    // No step runs between spawning the twins and comparing them, so neither has moved or played
    // yet.
    auto [reused, fresh] = SpawnTwins(source, at, facing);
    EXPECT_EQ(reused, first) << "the parked tree was not reused";
    EXPECT_EQ(pool.ParkedCount(source), std::max<std::size_t>(warm, 1) - 1);
    // The address is the same but the id must be new, which tells this life of the tree from the
    // one the old reference was made for.
    ASSERT_NE(reused->id(), firstRef.objectId());

    EXPECT_EQ(Differences(*reused, *fresh), std::vector<std::string>{});

    // What no description lists: the state the zombie plays from.
    Zombie& again = *reused->GetComponent<Zombie>();
    Zombie& other = *fresh->GetComponent<Zombie>();
    EXPECT_EQ(again.health, other.health);
    EXPECT_EQ(again.dead, other.dead);
    EXPECT_EQ(again.stunned, other.stunned);
    EXPECT_EQ(again.speed, other.speed);
    EXPECT_EQ(again.zombieAnimator->GetInteger("Speed"), other.zombieAnimator->GetInteger("Speed"));
    EXPECT_EQ(again.zombieAnimator->enabled, other.zombieAnimator->enabled);
    for (std::size_t i = 0; i < again.ragdollRbs.size(); ++i) {
      EXPECT_EQ(again.ragdollRbs[i]->isKinematic, other.ragdollRbs[i]->isKinematic) << i;
    }
    // Both copies leave the scene before the next template's turn, and the step lets the removal
    // take effect.
    world.scene().Remove(*reused);
    world.scene().Remove(*fresh);
    world.Step();
  }
}

TEST_F(PooledZombies, ATreeWhoseShapeChangedInPlayIsNeverReused) {
  const TemplateRef source = Template("zombies/walker");
  TemplatePool& pool = TemplatePool::Of(world.scene());
  const std::size_t warm = pool.ParkedCount(source);
  SceneObject* first = pool.Spawn(source, {4, 0.1f, 6}, Quaternion(1, 0, 0, 0));
  // The extra child gives the tree a shape its template does not have.
  world.scene().CreateObject("Stuck Arrow", &first->transform);
  world.scene().Remove(*first);
  world.Step();
  // The altered tree is still counted as parked after its removal; it is the next spawn that must
  // pass it over.
  ASSERT_EQ(pool.ParkedCount(source), std::max<std::size_t>(warm, 1));
  auto [next, fresh] = SpawnTwins(source, {4, 0.1f, 6}, Quaternion(1, 0, 0, 0));
  EXPECT_NE(next, first);
  EXPECT_EQ(next->transform.Find("Stuck Arrow"), nullptr);
  // The spawn drops the altered tree and takes another if one is parked. From 3 that leaves 1;
  // from 1 or 0 nothing is left and the copy is built.
  EXPECT_EQ(pool.ParkedCount(source), warm > 1 ? warm - 2 : 0);
  EXPECT_EQ(Differences(*next, *fresh), std::vector<std::string>{});
}

TEST_F(PooledZombies, PrewarmedCopiesSpawnWithoutBuilding) {
  const TemplateRef source = Template("zombies/runner");
  TemplatePool& pool = TemplatePool::Of(world.scene());
  const std::size_t warm = pool.ParkedCount(source);
  // The number is the total to have parked, not how many to add, hence the current count plus 3.
  pool.Prewarm(source, warm + 3);
  EXPECT_EQ(pool.ParkedCount(source), warm + 3);
  for (int i = 0; i < 3; ++i) {
    auto [pooled, fresh] = SpawnTwins(source, {float(i) * 2, 0.1f, 6}, Quaternion(1, 0, 0, 0));
    EXPECT_EQ(Differences(*pooled, *fresh), std::vector<std::string>{});
  }
  // Three pooled spawns use up the three added copies, while the fresh twins take nothing from the
  // pool.
  EXPECT_EQ(pool.ParkedCount(source), warm);
}

}  // namespace
}  // namespace rw
