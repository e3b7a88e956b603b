/*
 * Pins down the scene's contract: the order of component callbacks, deferred removal, tag and
 * component lookup, hierarchy order and transform arithmetic. Most lifecycle tests attach a Probe,
 * which appends "<object> <callback>" to the running test's event list through a global pointer,
 * and compare the whole sequence after stepping frames. Creation and activation call back at once,
 * while first frames, ticks and removals need a Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/hierarchy_order.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::World;

// Points at the running fixture's list and is null otherwise, in which case Probe drops its
// events.
std::vector<std::string>* gEvents = nullptr;

// Writes every callback it receives, prefixed with its object's name.
class Probe : public Component {
 public:
  void OnCreate() override { Log("create"); }
  void OnEnable() override { Log("enable"); }
  void OnDisable() override { Log("disable"); }
  void OnFirstFrame() override { Log("first frame"); }
  void FrameTick() override { Log("tick"); }
  void OnRemove() override { Log("remove"); }

 private:
  void Log(const char* what) {
    if (gEvents) gEvents->push_back(object().name + " " + what);
  }
};

// Creates a new object from its frame tick, once.
class Spawner : public Component {
 public:
  // The flag is set before the object is created, so later ticks add nothing.
  void FrameTick() override {
    if (spawned) return;
    spawned = true;
    scene().CreateObject("spawned").AddComponent<Probe>();
  }
  bool spawned = false;
};

class Marker : public Component {};

// The world is destroyed after TearDown has cleared the pointer, so callbacks fired by its
// destruction are not logged.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { gEvents = &events; }
  void TearDown() override { gEvents = nullptr; }
  std::vector<std::string> events;
  World world;
};

TEST_F(SceneTest, AddingAComponentToAnActiveObjectRunsCreateAndEnableInTheCall) {
  world.CreateWith<Probe>("a");
  EXPECT_EQ(events, (std::vector<std::string>{"a create", "a enable"}));
}

TEST_F(SceneTest, FirstFrameRunsOnceBeforeTheFirstFrameTick) {
  world.CreateWith<Probe>("a");
  events.clear();
  world.Step(2);
  // Two frames give one first-frame call and two ticks, with the first-frame call ahead of the
  // tick in the same frame.
  EXPECT_EQ(events, (std::vector<std::string>{"a first frame", "a tick", "a tick"}));
}

TEST_F(SceneTest, ObjectCreatedMidFrameStartsOnTheNextFrame) {
  world.CreateWith<Spawner>("spawner");
  world.Step(1);
  // Create and enable run inside the spawner's tick, but the new object gets neither its first
  // frame nor a tick until the following frame.
  EXPECT_EQ(events, (std::vector<std::string>{"spawned create", "spawned enable"}));
  events.clear();
  world.Step(1);
  EXPECT_EQ(events, (std::vector<std::string>{"spawned first frame", "spawned tick"}));
}

TEST_F(SceneTest, DisabledComponentGetsFirstFrameOnlyOnceEnabled) {
  auto& probe = world.CreateWith<Probe>("a");
  probe.enabled = false;
  // These two frames pass while the component is disabled, and they must not use up its
  // first-frame call.
  world.Step(2);
  events.clear();
  probe.enabled = true;
  world.Step(1);
  EXPECT_EQ(events, (std::vector<std::string>{"a enable", "a first frame", "a tick"}));
}

TEST_F(SceneTest, DeactivatingAParentDisablesTheWholeTreeAndReactivatingEnablesIt) {
  auto& parent = world.Create("parent");
  parent.AddComponent<Probe>();
  world.CreateWith<Probe>("child", &parent);
  auto& hidden = world.Create("hidden", &parent);
  // Deactivated before the Probe is added, so that even its create callback is put off until the
  // object first becomes active.
  hidden.SetActive(false);
  hidden.AddComponent<Probe>();
  events.clear();

  parent.SetActive(false);
  // No entry for hidden: its own flag is already off, so switching the parent off or on changes
  // nothing for it.
  EXPECT_EQ(events, (std::vector<std::string>{"parent disable", "child disable"}));
  // Find still reaches an object under an inactive parent.
  EXPECT_FALSE(world.scene().Find("parent/child")->activeInHierarchy());
  events.clear();
  parent.SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"parent enable", "child enable"}));
  events.clear();
  hidden.SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"hidden create", "hidden enable"}));
}

TEST_F(SceneTest, DormantObjectsWaitForAwakenThenRunInCreationOrder) {
  auto& root = world.scene().CreateDormantObject("root");
  root.AddComponent<Probe>();
  // Created the ordinary way, yet it stays silent too, because its parent is dormant.
  auto& child = world.scene().CreateObject("child", &root.transform);
  child.AddComponent<Probe>();
  EXPECT_TRUE(events.empty());
  world.scene().Awaken(root);
  // Each object gets create and enable together before the next one starts; it is not all creates
  // followed by all enables.
  EXPECT_EQ(events, (std::vector<std::string>{"root create", "root enable", "child create",
                                              "child enable"}));
}

TEST_F(SceneTest, RemovalHappensAtTheEndOfTheFrameWithChildren) {
  auto& parent = world.CreateWith<Probe>("parent").object();
  auto& child = world.CreateWith<Probe>("child", &parent).object();
  Ref<SceneObject> parentRef(parent);
  Ref<Transform> childTransform(child.transform);
  Ref<Probe> childProbe(child.GetComponent<Probe>());
  // Gets the first-frame callbacks out of the way, so that the list below holds only a tick and
  // the removal.
  world.Step(1);
  events.clear();

  world.scene().Remove(parent);
  // Remove only schedules: the object stays valid and ticks once more before the frame ends.
  EXPECT_TRUE(parentRef);
  world.Step(1);
  // The whole tree is disabled before any of it is removed, parent first in both passes.
  EXPECT_EQ(events, (std::vector<std::string>{"parent tick", "child tick", "parent disable",
                                              "child disable", "parent remove", "child remove"}));
  // References to the object, its transform and its component all turn null together.
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childTransform);
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(world.scene().objectCount(), 0u);
}

TEST_F(SceneTest, DelayedRemovalWaitsItsGameSeconds) {
  World slow(0.1f);
  auto& object = slow.Create("corpse");
  Ref<SceneObject> ref(object);
  // At 0.1 s a frame, 1.0 s takes ten frames: the object is alive after nine and gone after the
  // tenth.
  slow.scene().Remove(object, 1.0f);
  slow.Step(9);
  EXPECT_TRUE(ref);
  slow.Step(1);
  EXPECT_FALSE(ref);
}

TEST_F(SceneTest, RefOfARemovedObjectStaysNullWhenItsSlotIsReused) {
  auto& first = world.Create("first");
  Ref<SceneObject> ref(first);
  world.scene().Remove(first);
  world.Step(1);
  // May take over the slot that was just freed; the old reference must not then point at the new
  // object.
  world.Create("second");
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(SceneTest, TagsAreFoundAmongActiveObjectsInCreationOrder) {
  auto& a = world.Create("a");
  auto& b = world.Create("b");
  auto& c = world.Create("c");
  c.SetTag("Zombie");
  a.SetTag("Zombie");
  b.SetTag("Zombie");
  b.SetActive(false);
  // c was tagged before a, but the result follows creation order. b is left out because it is
  // inactive.
  EXPECT_EQ(world.scene().FindAllWithTag("Zombie"), (std::vector<SceneObject*>{&a, &c}));
  std::vector<SceneObject*> kept{&b, &b, &b};  // a list kept from an earlier search
  // This overload replaces the contents of the list it is given instead of appending to them.
  world.scene().FindAllWithTag("Zombie", kept);
  EXPECT_EQ(kept, (std::vector<SceneObject*>{&a, &c}));
  EXPECT_EQ(world.scene().FindWithTag("Zombie"), &a);
  a.SetTag("Player");
  EXPECT_TRUE(a.CompareTag("Player"));
  // Retagging a takes it out of the old tag's results, so c is now first.
  EXPECT_EQ(world.scene().FindWithTag("Zombie"), &c);
  EXPECT_EQ(world.scene().FindWithTag("Ladder"), nullptr);
  EXPECT_TRUE(world.Create("d").CompareTag("Untagged"));
}

TEST_F(SceneTest, ComponentLookupCoversChildrenAndParents) {
  auto& root = world.Create("root");
  auto& arm = world.Create("arm", &root);
  auto& hand = world.CreateWith<Marker>("hand", &arm);
  EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &hand);
  // The upward search starts at the object itself, not at its parent.
  EXPECT_EQ(hand.GetComponentInParent<Marker>(), &hand);
  arm.SetActive(false);
  // Marker sits below the inactive arm, so the downward search skips it unless told to include
  // inactive objects.
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &hand);
  EXPECT_EQ(&hand.transform().root(), &root.transform);
}

TEST_F(SceneTest, KeptObjectsSurviveRemoveAllNotKept) {
  auto& loader = world.Create("loader");
  auto& level = world.Create("level");
  world.Create("prop", &level);
  world.scene().KeepAcrossScenes(loader);
  Ref<SceneObject> loaderRef(loader), levelRef(level);
  world.scene().RemoveAllNotKept();
  // RemoveAllNotKept also waits for the end of the frame, so the references are checked after a
  // step.
  world.Step(1);
  EXPECT_TRUE(loaderRef);
  EXPECT_FALSE(levelRef);
  EXPECT_EQ(world.scene().objectCount(), 1u);
}

TEST(HierarchyOrder, FollowsADepthFirstWalkFromTheTopLevelObjects) {
  World world;
  SceneObject& first = world.Create("First");
  SceneObject& second = world.Create("Second");
  SceneObject& a = world.Create("A", &first);
  SceneObject& b = world.Create("B", &first);
  SceneObject& deep = world.Create("Deep", &a);
  struct Case {
    const SceneObject* before;
    const SceneObject* after;
  };
  // The full walk is First, A, Deep, B, Second. The pairs include neighbours, an ancestor with its
  // descendant, and objects at different depths.
  for (const Case& c : {Case{&first, &second}, Case{&first, &a}, Case{&a, &deep}, Case{&deep, &b},
                        Case{&b, &second}, Case{&deep, &second}}) {
    SCOPED_TRACE(c.before->name + " before " + c.after->name);
    EXPECT_TRUE(PrecedesInHierarchy(*c.before, *c.after));
    EXPECT_FALSE(PrecedesInHierarchy(*c.after, *c.before));
  }
  // The order is strict: nothing precedes itself.
  EXPECT_FALSE(PrecedesInHierarchy(a, a));

  // Moving A to the end of its parent's children moves its whole branch after B.
  a.transform.SetParent(nullptr);
  a.transform.SetParent(&first.transform);
  EXPECT_TRUE(PrecedesInHierarchy(b, deep));
  // A top-level object keeps its place by creation, not by when it became one.
  b.transform.SetParent(nullptr);
  EXPECT_TRUE(PrecedesInHierarchy(second, b));

  // Components on one object are ordered by when they were added.
  Component& older = first.AddComponent<Component>();
  Component& newer = first.AddComponent<Component>();
  EXPECT_TRUE(PrecedesInHierarchy(older, newer));
  EXPECT_FALSE(PrecedesInHierarchy(newer, older));
}

TEST(Transform, WorldValuesFollowTheParentChain) {
  World world;
  auto& body = world.Create("body");
  auto& head = world.Create("head", &body);
  body.transform.localPosition = {1, 0, 0};
  body.transform.SetEulerAngles({0, 90, 0});
  // A yaw of 90 degrees turns the local (0, 0, 2) into (2, 0, 0); adding the body's (1, 0, 0)
  // gives the world position (3, 0, 0).
  head.transform.localPosition = {0, 0, 2};
  Vector3 position = head.transform.position();
  EXPECT_NEAR(position.x, 3, 1e-5);
  EXPECT_NEAR(position.z, 0, 1e-5);
  EXPECT_NEAR(head.transform.forward().x, 1, 1e-5);

  // By default SetParent keeps the world pose, so the local values take over the old world ones.
  head.transform.SetParent(nullptr);
  EXPECT_NEAR(head.transform.localPosition.x, 3, 1e-5);
  EXPECT_NEAR(head.transform.eulerAngles().y, 90, 1e-3);
  head.transform.SetParent(&body.transform, false);  // keeps local (3, 0, 0): the body's right
  EXPECT_NEAR(head.transform.position().x, 1, 1e-4);
  // The yaw turns the local (3, 0, 0) into (0, 0, -3), and the body's position shifts it to (1, 0,
  // -3).
  EXPECT_NEAR(head.transform.position().z, -3, 1e-4);
}

TEST(Transform, TranslateAndRotateInSelfAndWorldSpace) {
  World world;
  auto& object = world.Create("object");
  object.transform.SetEulerAngles({0, 90, 0});
  // Without a space argument the move is along the object's own axes, so its forward step goes
  // towards world +x.
  object.transform.Translate({0, 0, 1});
  EXPECT_NEAR(object.transform.position().x, 1, 1e-5);
  object.transform.Translate({0, 0, 1}, Space::World);
  EXPECT_NEAR(object.transform.position().z, 1, 1e-5);
  object.transform.Rotate({30, 0, 0});
  EXPECT_NEAR(object.transform.eulerAngles().x, 30, 1e-3);
  EXPECT_NEAR(object.transform.eulerAngles().y, 90, 1e-3);
  EXPECT_LT(object.transform.forward().y, 0);  // positive pitch looks down
}

TEST(Transform, ParentingRefusesCycles) {
  World world;
  auto& a = world.Create("a");
  auto& b = world.Create("b", &a);
  // b is already a child of a, so the request is ignored and both links stay as they were.
  a.transform.SetParent(&b.transform);
  EXPECT_EQ(a.transform.parent(), nullptr);
  EXPECT_EQ(b.transform.parent(), &a.transform);
}

}  // namespace
}  // namespace rw
