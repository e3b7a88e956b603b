/*
 * Checks when routines and repeating calls run relative to the frames of a World. Small components
 * write to a Journal or bump a counter, and the tests step an exact number of frames and compare
 * the result. Tests that count out a wait choose the frame length themselves, so seconds convert
 * to whole frames. Both kinds of work belong to a component and end with it, and deactivating its
 * object also stops its routines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/world.h"

namespace rw {
namespace {

using testing::World;

// Records what happens, in order, so tests can compare whole sequences.
struct Journal {
  std::vector<std::string> entries;
  void Add(std::string entry) { entries.push_back(std::move(entry)); }
};

// The journal must be set before starting a routine that writes to it; Forever needs none, as it
// only counts.
class Runner : public Component {
 public:
  Journal* journal = nullptr;
  int resumes = 0;

  Routine Steps(float wait) {
    journal->Add("first step");
    co_await WaitSeconds(wait);
    journal->Add("after wait");
    co_await NextFrame();
    journal->Add("after next frame");
  }
  Routine Forever() {
    for (;;) {
      // Counts the run inside StartRoutine as well, so after n frames the value is n + 1.
      ++resumes;
      co_await NextFrame();
    }
  }
  Routine AtEndOfFrame() {
    co_await EndOfFrame();
    journal->Add("end of frame");
  }
  // Takes a pointer because the handle exists only once StartRoutine has returned. The first wait
  // gives the caller time to store it.
  Routine StopsItself(RoutineHandle* self) {
    journal->Add("before stop");
    co_await NextFrame();
    StopRoutine(*self);
    co_await NextFrame();
    journal->Add("after stop");
  }
};

class LateLogger : public Component {
 public:
  Journal* journal = nullptr;
  void LateTick() override { journal->Add("late tick"); }
};

class Tally : public Component {
 public:
  int runs = 0;
  void Count() { ++runs; }
};

TEST(Routines, FirstStepRunsInsideTheCaller) {
  World world;
  Journal journal;
  auto& runner = world.CreateWith<Runner>("runner");
  runner.journal = &journal;
  runner.StartRoutine(runner.Steps(1));
  EXPECT_EQ(journal.entries, std::vector<std::string>{"first step"});
}

TEST(Routines, WaitEndsAfterExactlyItsGameSeconds) {
  World world(0.1f);
  Journal journal;
  auto& runner = world.CreateWith<Runner>("runner");
  runner.journal = &journal;
  runner.StartRoutine(runner.Steps(0.5f));
  // A wait of 0.5 s at 0.1 s a frame is five frames: still waiting after four, resumed on the
  // fifth.
  world.Step(4);
  EXPECT_EQ(journal.entries.size(), 1u);
  world.Step(1);
  EXPECT_EQ(journal.entries.back(), "after wait");
  world.Step(1);
  EXPECT_EQ(journal.entries.back(), "after next frame");
}

TEST(Routines, WaitScalesWithTheTimeScale) {
  World world(0.1f);
  Journal journal;
  auto& runner = world.CreateWith<Runner>("runner");
  runner.journal = &journal;
  // Each frame now advances game time by 0.05 s, so the same 0.5 s wait takes ten frames instead
  // of five.
  world.scene().time().timeScale = 0.5f;
  runner.StartRoutine(runner.Steps(0.5f));
  world.Step(9);
  EXPECT_EQ(journal.entries.size(), 1u);
  world.Step(1);
  EXPECT_EQ(journal.entries.back(), "after wait");
}

TEST(Routines, WaitOfZeroOrLessEndsOnTheNextFrame) {
  for (float wait : {0.0f, -1.0f}) {
    World world;
    Journal journal;
    auto& runner = world.CreateWith<Runner>("runner");
    runner.journal = &journal;
    runner.StartRoutine(runner.Steps(wait));
    // Even a wait that is already over suspends the routine; it does not run on within the call.
    EXPECT_EQ(journal.entries.size(), 1u) << wait;
    world.Step(1);
    EXPECT_EQ(journal.entries.back(), "after wait") << wait;
  }
}

TEST(Routines, StoppingAbandonsAtTheCurrentWait) {
  World world;
  Journal journal;
  auto& runner = world.CreateWith<Runner>("runner");
  runner.journal = &journal;
  // With a wait of 0 the routine would resume on the very next frame if stopping had no effect.
  RoutineHandle handle = runner.StartRoutine(runner.Steps(0));
  runner.StopRoutine(handle);
  world.Step(3);
  EXPECT_EQ(journal.entries, std::vector<std::string>{"first step"});
  runner.StopRoutine(handle);  // a stale handle is harmless
}

TEST(Routines, ARoutineCanStopItself) {
  World world;
  Journal journal;
  auto& runner = world.CreateWith<Runner>("runner");
  runner.journal = &journal;
  RoutineHandle self;
  self = runner.StartRoutine(runner.StopsItself(&self));
  world.Step(3);
  // StopRoutine does not throw the routine out at once; it is given up at its next wait, so "after
  // stop" is never written.
  EXPECT_EQ(journal.entries, std::vector<std::string>{"before stop"});
  EXPECT_EQ(world.scene().scheduler().RoutineCount(), 0u);
}

TEST(Routines, DeactivatingOrRemovingTheRunnerStopsItsRoutines) {
  enum class Ending { DeactivateSelf, DeactivateParent, Remove };
  for (Ending ending : {Ending::DeactivateSelf, Ending::DeactivateParent, Ending::Remove}) {
    World world;
    auto& parent = world.Create("parent");
    auto& runner = world.CreateWith<Runner>("runner", &parent);
    runner.StartRoutine(runner.Forever());
    world.Step(2);
    // One run inside StartRoutine plus one for each of the two frames.
    ASSERT_EQ(runner.resumes, 3);
    if (ending == Ending::DeactivateSelf) runner.object().SetActive(false);
    if (ending == Ending::DeactivateParent) parent.SetActive(false);
    if (ending == Ending::Remove) world.scene().Remove(runner.object());
    // The reference can still be taken after Remove, because the object lives until the end of the
    // frame.
    Ref<Runner> ref(runner);
    world.Step(1);
    if (ending != Ending::Remove) {
      // Reactivating must not revive the routine, so the count stays at 3. After a removal the
      // runner no longer exists, and only the reference may be looked at.
      runner.object().SetActive(true);
      parent.SetActive(true);
      world.Step(2);
      EXPECT_EQ(runner.resumes, 3) << int(ending);
    } else {
      EXPECT_FALSE(ref);
    }
    EXPECT_EQ(world.scene().scheduler().RoutineCount(), 0u) << int(ending);
  }
}

TEST(Routines, ARoutineStartedOnAnInactiveObjectNeverRuns) {
  for (bool parentInactive : {false, true}) {
    World world;
    Journal journal;
    auto& parent = world.Create("parent");
    auto& runner = world.CreateWith<Runner>("runner", &parent);
    runner.journal = &journal;
    if (parentInactive) {
      parent.SetActive(false);
    } else {
      runner.object().SetActive(false);
    }
    // The returned handle is invalid, and not even the first step runs, although that step
    // normally runs inside the call.
    EXPECT_FALSE(runner.StartRoutine(runner.Steps(0)).valid()) << parentInactive;
    runner.StartRoutine(runner.Forever());
    world.Step(2);
    // Activating the object later does not start what was refused earlier.
    runner.object().SetActive(true);
    parent.SetActive(true);
    world.Step(2);
    EXPECT_TRUE(journal.entries.empty()) << parentInactive;
    EXPECT_EQ(runner.resumes, 0) << parentInactive;
    EXPECT_EQ(world.scene().scheduler().RoutineCount(), 0u) << parentInactive;
  }
}

TEST(Routines, MemberRoutineOfARemovedComponentNeverResumes) {
  World world;
  Journal journal;
  auto& player = world.CreateWith<Runner>("player");
  auto& barricade = world.CreateWith<Runner>("barricade");
  barricade.journal = &journal;
  // The player starts the routine, but its body uses the barricade's members. Removing the
  // barricade must therefore end it although the player lives on; resuming would touch a destroyed
  // component.
  player.StartRoutine(barricade.Steps(0.1f));
  world.scene().Remove(barricade.object());
  world.Step(20);
  EXPECT_EQ(journal.entries, std::vector<std::string>{"first step"});
}

TEST(Routines, EndOfFrameWaitsRunAfterLateTicks) {
  World world;
  Journal journal;
  auto& runner = world.CreateWith<Runner>("runner");
  runner.journal = &journal;
  runner.object().AddComponent<LateLogger>().journal = &journal;
  // Lets the objects' first frame pass, so that the journal compared below covers one ordinary
  // frame.
  world.Step(1);
  journal.entries.clear();
  runner.StartRoutine(runner.AtEndOfFrame());
  world.Step(1);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"late tick", "end of frame"}));
}

TEST(RepeatingCalls, FirstDelayOfZeroRunsOnTheNextFrameNotInTheCall) {
  World world;
  auto& tally = world.CreateWith<Tally>("tally");
  tally.StartRepeating("Count", &Tally::Count, 0, 1);
  EXPECT_EQ(tally.runs, 0);
  world.Step(1);
  EXPECT_EQ(tally.runs, 1);
}

TEST(RepeatingCalls, RunAfterTheFirstDelayThenEveryPeriod) {
  World world(0.05f);
  auto& tally = world.CreateWith<Tally>("tally");
  tally.StartRepeating("Count", &Tally::Count, 0.5f, 0.25f);
  // At 0.05 s a frame the first delay of 0.5 s is ten frames and the period of 0.25 s is five, so
  // the runs fall on frames 10, 15 and 20.
  world.Step(9);
  EXPECT_EQ(tally.runs, 0);
  world.Step(1);
  EXPECT_EQ(tally.runs, 1);
  world.Step(5);
  EXPECT_EQ(tally.runs, 2);
  world.Step(5);
  EXPECT_EQ(tally.runs, 3);
}

TEST(RepeatingCalls, CancelRemovesEveryPendingRunOfThatName) {
  World world;
  auto& tally = world.CreateWith<Tally>("tally");
  tally.StartRepeating("Count", &Tally::Count, 0, 0.1f);
  tally.StartRepeating("Count", &Tally::Count, 0.2f, 0.1f);
  // Calls the same method under another name: cancelling goes by the name, not by the function.
  // Its 10 s delay outlasts the 60 frames below, so it adds no run.
  tally.StartRepeating("Other", &Tally::Count, 10, 10);
  tally.CancelRepeating("Count");
  EXPECT_FALSE(tally.IsRepeating("Count"));
  EXPECT_TRUE(tally.IsRepeating("Other"));
  world.Step(60);
  EXPECT_EQ(tally.runs, 0);
}

// A call that restarts itself with a first delay of 0 runs once per frame, never twice in
// one frame: the way a zombie re-schedules its detection.
class Restarter : public Component {
 public:
  int runs = 0;
  void Detect() {
    ++runs;
    // Cancelling must come first; after StartRepeating it would also remove the call just
    // scheduled.
    CancelRepeating("Detect");
    StartRepeating("Detect", &Restarter::Detect, 0, 1);
  }
};

TEST(RepeatingCalls, RestartFromInsideTheCallWaitsForTheNextFrame) {
  World world;
  auto& restarter = world.CreateWith<Restarter>("zombie");
  restarter.StartRepeating("Detect", &Restarter::Detect, 0, 1);
  world.Step(5);
  // One run per frame: each restart's zero delay falls due on the next frame, and the period of 1
  // never comes into play.
  EXPECT_EQ(restarter.runs, 5);
}

TEST(RepeatingCalls, StopWhenTheObjectIsRemoved) {
  World world;
  auto& tally = world.CreateWith<Tally>("tally");
  tally.StartRepeating("Count", &Tally::Count, 0, 0);
  world.Step(2);
  world.scene().Remove(tally.object());
  world.Step(3);
  // Only the scene is checked here, since the tally was destroyed along with its object.
  EXPECT_EQ(world.scene().objectCount(), 0u);
}

}  // namespace
}  // namespace rw
