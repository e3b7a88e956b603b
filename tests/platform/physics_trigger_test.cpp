/*
 * Moves a player body in and out of trigger volumes and checks which enter and exit callbacks
 * arrive, on which object and how often. TriggerLog components on both sides write into one shared
 * list of lines; SetUp creates the volume and the player, MoveTo shifts the player and steps once,
 * and each test compares the list and clears it before the next move. Other tests switch off,
 * remove or add parts while an overlap is under way, to pin down when a pair counts as ended or
 * begun.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics_fixture.h"

namespace rw::physics_test {
namespace {

// Notes every trigger callback on its object as "<object> enter <other object>". The log
// outlives the scene, which delivers exits as it is torn down.
class TriggerLog : public Component {
 public:
  explicit TriggerLog(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
  void OnTriggerEnter(Collider& other) override {
    log_->push_back(object().name + " enter " + other.object().name);
  }
  void OnTriggerExit(Collider& other) override {
    log_->push_back(object().name + " exit " + other.object().name);
  }

 private:
  std::shared_ptr<std::vector<std::string>> log_;
};

class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // The player is a dynamic body, so without this it would fall away from the height MoveTo
    // leaves it at.
    physics().SetGravity({0, 0, 0});
    // The volume spans -1 to 1 on each axis, and the player starts well outside it at x -5.
    volume = &StaticBox("volume", {0, 0, 0}, {2, 2, 2}, layers::kIgnoreRaycast);
    volume->isTrigger = true;
    volume->object().AddComponent<TriggerLog>(shared);
    SceneObject& player = world.Create("player");
    player.SetLayer(layers::kPlayer);
    player.transform.localPosition = {-5, 0, 0};
    body = &player.AddComponent<Rigidbody>();
    capsule = &player.AddComponent<CapsuleCollider>();
    player.AddComponent<TriggerLog>(shared);
  }

  // Sets the transform directly and takes a single step, so the callbacks a move causes must
  // arrive within that step.
  void MoveTo(float x) {
    body->transform().localPosition.x = x;
    StepPhysics();
  }

  // Must stay above `log`, which is a reference to this list: members are initialised in the order
  // they are declared.
  std::shared_ptr<std::vector<std::string>> shared = std::make_shared<std::vector<std::string>>();
  std::vector<std::string>& log = *shared;
  BoxCollider* volume = nullptr;
  Rigidbody* body = nullptr;
  CapsuleCollider* capsule = nullptr;
};

using Log = std::vector<std::string>;

// The two sides of one pair hear about it in no set order.
Log Sorted(Log log) {
  std::sort(log.begin(), log.end());
  return log;
}

TEST_F(TriggerTest, EnterAndExitArriveOnceOnBothSides) {
  // A first step with the player outside, so that the next move is a true change from apart to
  // overlapping.
  MoveTo(-5);
  EXPECT_TRUE(log.empty());
  MoveTo(0);
  EXPECT_EQ(Sorted(log), Sorted(Log{"volume enter player", "player enter volume"}));
  log.clear();
  // Moves that stay inside the volume must not repeat the entry.
  MoveTo(0.2f);
  MoveTo(0.1f);
  EXPECT_TRUE(log.empty());
  MoveTo(5);
  EXPECT_EQ(Sorted(log), Sorted(Log{"volume exit player", "player exit volume"}));
  log.clear();
  MoveTo(6);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, ADynamicBodyFallingThroughAVolumeEntersAndLeaves) {
  physics().SetGravity({0, -9.81f, 0});
  body->transform().localPosition = {0, 2.5f, 0};
  // In half a second the body falls about 1.2, to y 1.3, which brings the capsule's lower end into
  // the volume below y 1. A second later it is near y -8.5, far beneath it.
  world.StepSeconds(0.5);
  EXPECT_EQ(Sorted(log), Sorted(Log{"volume enter player", "player enter volume"}));
  world.StepSeconds(1);
  ASSERT_EQ(log.size(), 4u);
  // The first two lines are the entries checked before, so only the last two are compared; the
  // expected ones are written in sorted order already.
  EXPECT_EQ(Sorted(Log(log.begin() + 2, log.end())),
            (Log{"player exit volume", "volume exit player"}));
}

TEST_F(TriggerTest, DeactivatingEitherSideDeliversTheExitsAtOnce) {
  MoveTo(0);
  log.clear();
  volume->object().SetActive(false);
  // The volume's own components are off by then; the player still hears it.
  EXPECT_EQ(Sorted(log), Sorted(Log{"player exit volume"}));
  log.clear();
  // The exit has been delivered, so later steps must not send it again.
  StepPhysics(2);
  EXPECT_TRUE(log.empty());

  // The player never left, but the volume coming back counts as a new overlap and is entered
  // afresh.
  volume->object().SetActive(true);
  StepPhysics();
  EXPECT_EQ(Sorted(log), Sorted(Log{"volume enter player", "player enter volume"}));
  log.clear();
  // Only the collider goes off here. The player's TriggerLog is still active, so this time both
  // sides hear the exit.
  capsule->enabled = false;
  EXPECT_EQ(Sorted(log), Sorted(Log{"volume exit player", "player exit volume"}));
  log.clear();
  StepPhysics(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, RemovingAnObjectDeliversItsExits) {
  MoveTo(0);
  log.clear();
  world.scene().Remove(body->object());
  world.Step();
  // Only the volume is left to hear it; the removed player writes no line of its own.
  EXPECT_EQ(Sorted(log), Sorted(Log{"volume exit player"}));
  log.clear();
  world.Step(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, StaticCollidersInStaticVolumesStaySilent) {
  // The wall sits inside the volume on the player's layer, which does overlap the volume's. The
  // silence therefore comes from neither side having a body, not from the layers.
  StaticBox("wall", {0, 0, 0}, {1, 1, 1}, layers::kPlayer)
      .object()
      .AddComponent<TriggerLog>(shared);
  StepPhysics(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, TheRigidBodysObjectHearsAboutItsChildTriggers) {
  // The melee damage volume sits on a child of the player's body.
  MoveTo(-5);
  SceneObject& weapon = world.Create("weapon", &body->object());
  weapon.SetLayer(layers::kIgnoreRaycast);
  // The blade has no body of its own and counts as part of the player's, so its events go to both
  // the weapon and the player.
  auto& blade = weapon.AddComponent<BoxCollider>();
  blade.isTrigger = true;
  weapon.AddComponent<TriggerLog>(shared);
  SceneObject& zombie = world.Create("zombie");
  zombie.SetLayer(layers::kZombieHitBox);
  zombie.transform.localPosition = {-5, 0, 2};
  zombie.AddComponent<BoxCollider>().isTrigger = true;
  zombie.AddComponent<Rigidbody>().isKinematic = true;

  // The offset is from the player at x -5, which lands the blade on the zombie at (-5, 0, 2).
  weapon.transform.localPosition = {0, 0, 2};
  StepPhysics();
  EXPECT_EQ(Sorted(log), Sorted(Log{"weapon enter zombie", "player enter zombie"}));
}

TEST_F(TriggerTest, ABodyHearsAVolumeThatNothingElseListensTo) {
  // Takes the logging volume away, so the only listener left is the player.
  volume->object().SetActive(false);
  StaticBox("quiet", {0, 0, 0}, {2, 2, 2}, layers::kIgnoreRaycast).isTrigger = true;
  MoveTo(0);
  EXPECT_EQ(log, (Log{"player enter quiet"}));
  log.clear();
  MoveTo(0.1f);
  MoveTo(5);
  EXPECT_EQ(log, (Log{"player exit quiet"}));
}

TEST_F(TriggerTest, AHandlerAddedLaterHearsOfOverlapsAlreadyUnderWay) {
  // A hit box riding a limb sits in a volume that nobody listened to yet.
  volume->object().SetActive(false);
  MoveTo(-5);
  StaticBox("quiet", {-5, 0, 3}, {2, 2, 2}, layers::kIgnoreRaycast).isTrigger = true;
  SceneObject& limb = world.Create("limb");
  limb.SetLayer(layers::kZombieHitBox);
  limb.transform.localPosition = {-5, 0, 3};
  limb.AddComponent<Rigidbody>().isKinematic = true;
  limb.AddComponent<BoxCollider>().isTrigger = true;
  // The hit box and the volume overlap for two steps with no handler on either object.
  StepPhysics(2);
  EXPECT_TRUE(log.empty());
  limb.AddComponent<TriggerLog>(shared);
  // The overlap is old, but for the new handler it has only begun, so it still gets an entry and
  // later the matching exit.
  StepPhysics();
  EXPECT_EQ(log, (Log{"limb enter quiet"}));
  log.clear();
  limb.transform.localPosition.x = 5;
  StepPhysics();
  EXPECT_EQ(log, (Log{"limb exit quiet"}));
}

TEST_F(TriggerTest, LayersThatDoNotOverlapGiveNoEvents) {
  // Changes the layer of a body that already exists. The move then puts it in the middle of the
  // volume, where only the layer table can keep it silent.
  body->object().SetLayer(layers::kShootDetector);
  MoveTo(0);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, AHandlerThatSwitchesItsVolumeOffEndsThePairCleanly) {
  // A scripted step that completes on entry and deactivates itself.
  class SelfClosing : public Component {
   public:
    // Deactivates the volume from inside the callback, while the events of this very pair are
    // still being handed out.
    void OnTriggerEnter(Collider&) override { object().SetActive(false); }
  };
  // Joins the TriggerLog from SetUp on the same object, which is still expected to note the entry.
  volume->object().AddComponent<SelfClosing>();
  MoveTo(0);
  // The player never hears of the entry: the volume closed before its turn came.
  EXPECT_EQ(log, (Log{"volume enter player"}));
  log.clear();
  // The pair ended with the volume, so neither staying nor leaving may bring a late entry or exit.
  MoveTo(0.1f);
  MoveTo(5);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace rw::physics_test
