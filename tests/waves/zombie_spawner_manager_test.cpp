#include "waves/zombie_spawner_manager.h"

#include "platform/log.h"
#include "wave_fixture.h"

namespace rw {
namespace {

using testing::WaveTest;

class ZombieSpawnerManagerTest : public WaveTest {
 protected:
  /// Authors the manager on a dormant object and wakes it.
  ZombieSpawnerManager& Manager(const std::function<void(ZombieSpawnerManager&)>& author = {}) {
    SceneObject& object = world.scene().CreateDormantObject("Waves");
    object.SetTag("ZombieSpawnerManager");
    auto& manager = object.AddComponent<ZombieSpawnerManager>();
    manager.zombiePrefabs = Templates();
    manager.zombieProbabilities = {0.5f, 0.8f, 1.0f};
    for (float x : {-10.0f, 10.0f}) {
      SceneObject& point = world.Create("Spawn point");
      point.transform.SetPosition({x, 0, 20});
      manager.zombieSpawners.emplace_back(point.transform);
    }
    auto& hud = world.Create("HUD").AddComponent<Animator>();
    hud.controller = HudController();
    manager.canvasAnimator = &hud;
    manager.waveText = &Label("Wave");
    manager.zombieCountText = &Label("Alive");
    manager.zombieKillCountText = &Label("Killed");
    if (author) author(manager);
    world.scene().Awaken(object);
    return manager;
  }

  void KillEverySpawnAt(ZombieSpawnerManager& manager) {
    killOnSpawn = [&manager] { manager.ZombieKilled(); };
  }
};

TEST_F(ZombieSpawnerManagerTest, WavesGrowByTheTableWithABossEveryThirdWave) {
  ZombieSpawnerManager& manager = Manager();
  KillEverySpawnAt(manager);
  for (int frame = 0; frame < 200 * 60 && manager.wave < 8; ++frame) world.Step();
  ASSERT_EQ(manager.wave, 8);
  const int expected[] = {10, 14, 18, 24, 30, 32, 40};
  for (int wave = 1; wave <= 7; ++wave) EXPECT_EQ(SpawnedIn(wave), expected[wave - 1]) << wave;
  for (const testing::Spawn& spawn : spawns) {
    const bool firstOfBossWave =
        (spawn.wave == 3 || spawn.wave == 6) &&
        &spawn == &*std::find_if(spawns.begin(), spawns.end(),
                                 [&](const testing::Spawn& s) { return s.wave == spawn.wave; });
    EXPECT_EQ(spawn.templateIndex >= 3, firstOfBossWave) << "wave " << spawn.wave;
  }
  EXPECT_EQ(manager.waveDivisions, 4);
}

TEST_F(ZombieSpawnerManagerTest, TheFirstWaveStartsAfterOneSecondAndItsTextAQuarterLater) {
  ZombieSpawnerManager& manager = Manager();
  auto* hud = manager.canvasAnimator.get();
  world.StepSeconds(0.98);
  EXPECT_EQ(manager.wave, 0);
  world.StepSeconds(0.05);
  EXPECT_EQ(manager.wave, 1);
  EXPECT_EQ(GameManager::wave, 1);
  EXPECT_TRUE(hud->IsTriggerSet("NewWave"));
  EXPECT_EQ(manager.waveText->text, "");
  world.StepSeconds(0.25);
  EXPECT_EQ(manager.waveText->text, "WAVE 1");
}

TEST_F(ZombieSpawnerManagerTest, BatchesWaitForFourAliveAndWavesForThree) {
  ZombieSpawnerManager& manager = Manager();
  world.StepSeconds(1 + 5 * 0.5 + 0.1);
  EXPECT_EQ(spawns.size(), 5u);
  EXPECT_EQ(manager.zombieCountText->text, "ZOMBIES ALIVE: 5");
  world.StepSeconds(10);
  EXPECT_EQ(spawns.size(), 5u) << "the second batch began with 5 alive";
  manager.ZombieKilled();
  EXPECT_EQ(manager.zombieKillCountText->text, "ZOMBIES KILLED: 1");
  world.StepSeconds(5 * 0.5 + 0.1);
  EXPECT_EQ(spawns.size(), 10u);
  EXPECT_EQ(manager.totalZombieCount, 9);

  for (int i = 0; i < 5; ++i) manager.ZombieKilled();
  world.StepSeconds(10);
  EXPECT_EQ(manager.wave, 1) << "the wave ended with 4 alive";
  manager.ZombieKilled();
  world.StepSeconds(3.9);
  EXPECT_EQ(manager.wave, 1);
  world.StepSeconds(0.2);
  EXPECT_EQ(manager.wave, 2);
}

TEST_F(ZombieSpawnerManagerTest, AFiniteRunSwitchesItsObjectsAndRemovesTheManager) {
  SceneObject& exit = world.Create("Exit");
  exit.SetActive(false);
  SceneObject& barrier = world.Create("Barrier");
  ZombieSpawnerManager& manager = Manager([&](ZombieSpawnerManager& m) {
    m.infiniteWaves = false;
    m.setObjectActiveWhenDone = true;
    m.setObjectNonActiveWhenDone = true;
    m.objectToSetActiveWhenDone = &exit;
    m.objectToNonActiveWhenDone = &barrier;
  });
  KillEverySpawnAt(manager);
  const Ref<SceneObject> object = &manager.object();
  Text* waveText = manager.waveText.get();
  std::vector<std::string> banners;
  for (int frame = 0; frame < 60 * 60 && object; ++frame) {
    world.Step();
    if (banners.empty() || banners.back() != waveText->text) banners.push_back(waveText->text);
  }
  EXPECT_FALSE(object);
  EXPECT_EQ(banners, (std::vector<std::string>{"", "WAVE 1/3", "WAVE 2/3", "WAVE 3/3"}));
  EXPECT_TRUE(exit.activeSelf());
  EXPECT_FALSE(barrier.activeSelf());
  EXPECT_EQ(GameManager::wave, 4);
  EXPECT_EQ(spawns.size(), 10u + 14u + 18u);
}

TEST_F(ZombieSpawnerManagerTest, ABossWaveWithoutBossesStillAddsABatch) {
  for (bool spawnBoss : {true, false}) {
    spawns.clear();
    SceneObject& flare = world.Create("Boss flare");
    flare.SetActive(false);
    ZombieSpawnerManager& manager = Manager([&](ZombieSpawnerManager& m) {
      m.spawnBoss = spawnBoss;
      m.objToEnable = &flare;
      m.wave = 2;
      m.zombieSpawnAmount = 20;
    });
    KillEverySpawnAt(manager);
    world.StepSeconds(1.1 + 18 * 0.5);
    EXPECT_EQ(manager.waveDivisions, 3);
    ASSERT_EQ(SpawnedIn(3), 18) << "spawnBoss " << spawnBoss;
    EXPECT_EQ(spawns.front().templateIndex >= 3, spawnBoss);
    EXPECT_EQ(flare.activeSelf(), spawnBoss);
    world.scene().Remove(manager.object());
    world.Step();
  }
}

TEST_F(ZombieSpawnerManagerTest, NoBossPeriodMeansNoBossWaves) {
  ZombieSpawnerManager& manager =
      Manager([](ZombieSpawnerManager& m) { m.increaseWaveDivisions = 0; });
  KillEverySpawnAt(manager);
  world.StepSeconds(60);
  ASSERT_GE(manager.wave, 4);
  EXPECT_EQ(manager.waveDivisions, 2);
  for (const testing::Spawn& spawn : spawns) EXPECT_LT(spawn.templateIndex, 3);
  EXPECT_EQ(SpawnedIn(3), 20);
}

TEST_F(ZombieSpawnerManagerTest, FewerZombiesThanBatchesMakeAnEmptyWave) {
  ZombieSpawnerManager& manager = Manager([](ZombieSpawnerManager& m) {
    m.zombieSpawnAmount = 1;
    m.zombieSpawnAmountIncrement = 0;
  });
  world.StepSeconds(1.1);
  EXPECT_EQ(manager.wave, 1);
  world.StepSeconds(4);
  EXPECT_EQ(manager.wave, 2);
  EXPECT_TRUE(spawns.empty());
}

TEST_F(ZombieSpawnerManagerTest, TemplateDrawsPickByStrictBounds) {
  struct Case {
    float draw;
    int index;
  };
  for (const Case& c : {Case{0, 0}, Case{0.3f, 0}, Case{0.5f, 0}, Case{0.6f, 1}, Case{0.8f, 0},
                        Case{0.9f, 2}, Case{1.0f, 0}}) {
    spawns.clear();
    ZombieSpawnerManager& manager = Manager([](ZombieSpawnerManager& m) {
      m.zombieSpawnAmount = 2;
      m.waveDivisions = 1;
    });
    world.random().Queue({c.draw});
    world.StepSeconds(1.6);
    ASSERT_FALSE(spawns.empty());
    EXPECT_EQ(spawns.front().templateIndex, c.index) << "draw " << c.draw;
    world.scene().Remove(manager.object());
    world.Step();
  }
}

TEST_F(ZombieSpawnerManagerTest, MissingTemplatesAndSpawnPointsAreReportedOnceAndSkipped) {
  log::LogCapture capture;
  ZombieSpawnerManager& manager = Manager([](ZombieSpawnerManager& m) {
    m.zombiePrefabs.resize(1);
    m.zombieProbabilities = {0.0f, 0.0f, 1.0f};  // always template 2
  });
  world.StepSeconds(4);
  EXPECT_TRUE(spawns.empty());
  EXPECT_EQ(manager.totalZombieCount, 0);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].text.find("ZombieSpawnerManager.zombiePrefabs"), std::string::npos);
}

}  // namespace
}  // namespace rw
