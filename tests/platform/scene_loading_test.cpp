/*
 * Runs SceneLoader against fixture scenes in a real World, stepping frames until a load operation
 * reports that it is done. The tests look at the operation (progress, error, index), at the
 * scene's objects and at the event log that the Probe components write. Since that log is shared
 * between tests, it is cleared in SetUp and again wherever a test wants only the events of one
 * load.
 */
#include "platform/scene_loading.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content_components.h"
#include "platform/log.h"
#include "support/world.h"

namespace rw {
namespace {

using content_test::Events;
using content_test::FixtureContent;
using content_test::Probe;
using content_test::TestRegistry;
using testing::World;

// The loader is a system of the scene, so the raw pointer is good for as long as the world member
// lives.
class SceneLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    Events().clear();
    auto list = BuildList::Load(FixtureContent());
    ASSERT_TRUE(list.ok()) << list.error().message;
    // A small budget so that even the fixtures take several frames.
    loader = &world.scene().AddSystem<SceneLoader>(world.scene(), content, list.value(), 2);
  }

  /// Steps until the operation is done; returns the progress seen after each frame.
  std::vector<float> RunToEnd(const SceneLoadOperation& operation, int maxFrames = 100) {
    // Stays empty if the operation is already done. The frame cap keeps a load that never finishes
    // from hanging the test, so callers must check done() themselves.
    std::vector<float> seen;
    for (int i = 0; i < maxFrames && !operation.done(); ++i) {
      world.Step();
      seen.push_back(operation.progress());
    }
    return seen;
  }

  // Find also returns inactive objects, so true means that the object exists, not that it is
  // active.
  bool Has(std::string_view path) { return world.scene().Find(path) != nullptr; }

  World world;
  ContentLibrary content{TestRegistry(), FixtureContent()};
  SceneLoader* loader = nullptr;
};

TEST_F(SceneLoading, BuildListGivesNamesAndIndices) {
  // Lookups do not fail on bad input: an unknown name gives -1, and an index past either end gives
  // a null pointer. The active index is also -1 until a scene has been loaded.
  EXPECT_EQ(loader->buildList().scenes(), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(loader->buildList().IndexOf("Second"), 1);
  EXPECT_EQ(loader->buildList().IndexOf("Third"), -1);
  EXPECT_EQ(*loader->buildList().NameAt(0), "First");
  EXPECT_EQ(loader->buildList().NameAt(2), nullptr);
  EXPECT_EQ(loader->buildList().NameAt(-1), nullptr);
  EXPECT_EQ(loader->activeSceneBuildIndex(), -1);
}

TEST_F(SceneLoading, TheGamesOwnBuildListReads) {
  auto list = BuildList::Load(DefaultContentDirectory());
  ASSERT_TRUE(list.ok()) << list.error().message;
  EXPECT_EQ(list.value().IndexOf("MenuScene"), 0);
}

TEST_F(SceneLoading, AsyncLoadProgressesOverSeveralFramesAndReplacesTheScene) {
  // LoadNow returns an optional error, so nullopt means success.
  ASSERT_EQ(loader->LoadNow("First"), std::nullopt);
  EXPECT_EQ(loader->activeSceneBuildIndex(), 0);
  SceneObject& keeper = world.Create("Loader");
  keeper.AddComponent<Probe>();
  world.scene().KeepAcrossScenes(keeper);
  // Drops the events of loading First, so that what follows comes from the replacement alone.
  Events().clear();

  auto operation = loader->LoadAsync("Second");
  // LoadAsync only queues the work; nothing has progressed until a frame is stepped.
  EXPECT_FALSE(operation->done());
  EXPECT_EQ(operation->progress(), 0);
  EXPECT_EQ(operation->buildIndex(), 1);
  const std::vector<float> progress = RunToEnd(*operation);

  ASSERT_TRUE(operation->done());
  EXPECT_FALSE(operation->failed()) << operation->error();
  EXPECT_GT(progress.size(), 4u) << "spread over several frames";
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.front(), 0);
  // The value before the last must still be below 1, so full progress is reported only on the
  // frame that finishes the load.
  EXPECT_LT(progress[progress.size() - 2], 1);
  EXPECT_EQ(progress.back(), 1);
  EXPECT_FALSE(Has("Ground"));
  EXPECT_FALSE(Has("Box/Inner"));
  EXPECT_TRUE(Has("Loader")) << "kept across scenes";
  EXPECT_TRUE(Has("Sky"));
  EXPECT_TRUE(Has("Crate 1/Lid"));
  // Passes if Hidden is missing or present but inactive; only an active Hidden is wrong.
  EXPECT_FALSE(world.scene().Find("Hidden") && world.scene().Find("Hidden")->activeSelf());
  EXPECT_EQ(loader->activeSceneBuildIndex(), 1);
  EXPECT_EQ(loader->activeSceneName(), "Second");
  // Old objects were removed before any new one woke.
  const auto firstNew = std::find(Events().begin(), Events().end(), "Sky create");
  // Without a "Sky create" entry the two range searches below would prove nothing.
  ASSERT_NE(firstNew, Events().end());
  EXPECT_EQ(std::find(firstNew, Events().end(), "Ground remove"), Events().end());
  // A search over [begin, firstNew) returns firstNew when it finds nothing, so inequality means
  // that the removal was logged before the first creation.
  EXPECT_NE(std::find(Events().begin(), firstNew, "Ground remove"), firstNew);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "Loader remove"), 0);
}

TEST_F(SceneLoading, NewObjectsStayHiddenUntilTheLoadEnds) {
  ASSERT_EQ(loader->LoadNow("First"), std::nullopt);
  Events().clear();
  auto operation = loader->LoadAsync("Second");
  while (!operation->done()) {
    world.Step();
    // The frame that completes the load also reveals the objects, so the hidden checks must not
    // run after it.
    if (operation->done()) break;
    // FindWithTag sees active objects only, so null here means that no crate is active yet, even
    // if it has already been built.
    EXPECT_EQ(world.scene().FindWithTag("Crate"), nullptr) << "frame " << world.time().frameCount;
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "Sky create"), 0);
  }
  EXPECT_NE(world.scene().FindWithTag("Crate"), nullptr);
}

TEST_F(SceneLoading, LoadByBuildIndex) {
  auto operation = loader->LoadAsync(1);
  RunToEnd(*operation);
  EXPECT_FALSE(operation->failed());
  EXPECT_EQ(operation->sceneName(), "Second");
  EXPECT_TRUE(Has("Sky"));

  log::LogCapture capture;
  // An index outside the list fails inside the call: the operation comes back already done, with
  // no frame stepped.
  auto outside = loader->LoadAsync(5);
  EXPECT_TRUE(outside->done());
  EXPECT_TRUE(outside->failed());
  EXPECT_EQ(outside->error(), "no scene has build index 5 (the list has 2)");
}

TEST_F(SceneLoading, AFailedLoadIsDoneAndLeavesTheSceneRunning) {
  ASSERT_EQ(loader->LoadNow("First"), std::nullopt);
  log::LogCapture capture;
  // None of these names is in the build list, yet the error expected below comes from within
  // Broken.json, so loading by name is not limited to the list.
  for (const char* name : {"Broken", "Nowhere", "../First"}) {
    auto operation = loader->LoadAsync(name);
    RunToEnd(*operation);
    EXPECT_TRUE(operation->done()) << name;
    EXPECT_TRUE(operation->failed()) << name;
    // First's object and its active name survive each failure, so a failed load must not have
    // begun removing the old scene.
    EXPECT_TRUE(Has("Ground")) << name;
    EXPECT_EQ(loader->activeSceneName(), "First");
  }
  // One log line per failed load. The assertion also guards the indexing below.
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(capture.lines()[0].level, log::Level::kError);
  EXPECT_NE(capture.lines()[0].text.find("scenes/Broken.json: object \"Thing\", component "
                                         "\"Kinds\", field \"speed\": unknown field"),
            std::string::npos)
      << capture.lines()[0].text;
}

TEST_F(SceneLoading, RequestsMadeDuringALoadRunInTurn) {
  auto first = loader->LoadAsync("First");
  auto second = loader->LoadAsync("Second");
  // Second starts only after First has finished, so waiting for it covers both loads; the frame
  // cap is doubled for that reason.
  RunToEnd(*second, 200);
  EXPECT_TRUE(first->done());
  EXPECT_TRUE(second->done());
  EXPECT_FALSE(Has("Ground"));
  EXPECT_TRUE(Has("Sky"));
  EXPECT_FALSE(loader->loading());
}

TEST_F(SceneLoading, TheLoaderItselfCanBeReachedFromTheScene) {
  EXPECT_EQ(SceneLoader::Of(world.scene()), loader);
}

}  // namespace
}  // namespace rw
