// The rules both wave managers share, run on each of them.

#include <limits>

#include "platform/log.h"
#include "wave_fixture.h"

namespace rw {
namespace {

using testing::FixedSpawns;
using testing::RoomSpawns;

// Kind supplies the manager type, a Make function, the type's name as used in log lines and the
// number of living zombies at which a wave may end. The base class depends on Kind, so the tests
// must reach inherited members through this->.
template <class Kind>
class WaveManagerTest : public testing::WaveTest {
 protected:
  using Manager = typename Kind::Manager;

  // The author function runs after the defaults are set and before the manager wakes, so it can
  // override any of them.
  Manager& Make(const std::function<void(Manager&)>& author = {}) {
    return Kind::Make(*this, author);
  }
  // The kill is reported from inside the spawn itself, so the living count never holds a batch or
  // wave back. The callback keeps a reference to the manager and must not fire once that is
  // removed.
  void KillEverySpawnAt(Manager& manager) {
    killOnSpawn = [&manager] { manager.ZombieKilled(); };
  }
  // Tests that make several managers in turn call this between them; an old one left running would
  // add its spawns to the same log.
  void Remove(Manager& manager) {
    world.scene().Remove(manager.object());
    world.Step();
  }
};

using Kinds = ::testing::Types<FixedSpawns, RoomSpawns>;
TYPED_TEST_SUITE(WaveManagerTest, Kinds);

TYPED_TEST(WaveManagerTest, WavesGrowByTheTableWithABossFirstInEveryThirdWave) {
  auto& manager = this->Make();
  this->KillEverySpawnAt(manager);
  for (int frame = 0; frame < 200 * 60 && manager.wave < 8; ++frame) this->world.Step();
  ASSERT_EQ(manager.wave, 8);
  // The table fits an amount of 10 that grows by 5 a wave and is split into equal batches,
  // dropping the remainder. Wave 2 is 15 / 2 = 7, twice, so 14; wave 3 has three batches, 20 / 3 =
  // 6, so 18; wave 6 has four, 35 / 4 = 8, so 32.
  const int expected[] = {10, 14, 18, 24, 30, 32, 40};
  for (int wave = 1; wave <= 7; ++wave) {
    EXPECT_EQ(this->SpawnedIn(wave), expected[wave - 1]) << wave;
  }
  const auto& spawns = this->spawns;
  for (const testing::Spawn& spawn : spawns) {
    // Compares addresses, not values, to find the wave's first spawn, so the loop must go over the
    // log by reference.
    const bool firstOfBossWave =
        (spawn.wave == 3 || spawn.wave == 6) &&
        &spawn == &*std::find_if(spawns.begin(), spawns.end(),
                                 [&](const testing::Spawn& s) { return s.wave == spawn.wave; });
    EXPECT_EQ(spawn.templateIndex >= 3, firstOfBossWave) << "wave " << spawn.wave;
  }
  // Two batches at the start, plus one from wave 3 and one from wave 6.
  EXPECT_EQ(manager.waveDivisions, 4);
}

TYPED_TEST(WaveManagerTest, TheFirstWaveStartsAfterOneSecondAndItsTextAQuarterLater) {
  auto& manager = this->Make();
  auto* hud = manager.canvasAnimator.get();
  // Just short of the 1 s start; the next step crosses it.
  this->world.StepSeconds(0.98);
  EXPECT_EQ(manager.wave, 0);
  this->world.StepSeconds(0.05);
  EXPECT_EQ(manager.wave, 1);
  EXPECT_EQ(GameManager::wave, 1);
  EXPECT_TRUE(hud->IsTriggerSet("NewWave"));
  EXPECT_EQ(manager.waveText->text, "");
  this->world.StepSeconds(0.25);
  EXPECT_EQ(manager.waveText->text, "WAVE 1");
}

TYPED_TEST(WaveManagerTest, BatchesWaitForFourAliveAndWavesForTheirThreshold) {
  auto& manager = this->Make();
  auto& world = this->world;
  world.StepSeconds(1 + 5 * 0.5 + 0.1);
  EXPECT_EQ(this->spawns.size(), 5u);
  EXPECT_EQ(manager.zombieCountText->text, "ZOMBIES ALIVE: 5");
  // A batch starts only with four or fewer alive, so five hold it back however long the wait.
  world.StepSeconds(10);
  EXPECT_EQ(this->spawns.size(), 5u) << "the second batch began with 5 alive";
  manager.ZombieKilled();
  EXPECT_EQ(manager.zombieKillCountText->text, "ZOMBIES KILLED: 1");
  world.StepSeconds(5 * 0.5 + 0.1);
  ASSERT_EQ(this->spawns.size(), 10u);
  // Five spawned, one killed, five more spawned: 5 - 1 + 5 = 9.
  EXPECT_EQ(manager.totalZombieCount, 9);
  EXPECT_EQ(manager.zombieCountText->text, "ZOMBIES ALIVE: 9");

  while (manager.totalZombieCount > TypeParam::kWaveEndsAtMostAlive + 1) manager.ZombieKilled();
  world.StepSeconds(30);
  EXPECT_EQ(manager.wave, 1) << "one zombie above the threshold holds the next wave back";
  manager.ZombieKilled();
  // The next wave starts 4 s after the threshold is reached: not yet at 3.9 s, but by 4.1 s.
  world.StepSeconds(3.9);
  EXPECT_EQ(manager.wave, 1);
  world.StepSeconds(0.2);
  EXPECT_EQ(manager.wave, 2);
  EXPECT_EQ(GameManager::wave, 2);
  world.StepSeconds(0.3);
  EXPECT_EQ(manager.waveText->text, "WAVE 2");
}

TYPED_TEST(WaveManagerTest, ABossWaveWithoutBossesStillAddsABatch) {
  for (bool spawnBoss : {true, false}) {
    this->spawns.clear();
    auto& manager = this->Make([&](auto& m) {
      m.spawnBoss = spawnBoss;
      m.wave = 2;
      m.zombieSpawnAmount = 20;
    });
    this->KillEverySpawnAt(manager);
    // 20 zombies in three batches give 6 each, 18 in all, at 0.5 s apiece. Both passes must reach
    // 18, as the third batch belongs to the wave number and not to the boss.
    this->world.StepSeconds(1.1 + 18 * 0.5);
    EXPECT_EQ(manager.waveDivisions, 3);
    ASSERT_EQ(this->SpawnedIn(3), 18) << "spawnBoss " << spawnBoss;
    EXPECT_EQ(this->spawns.front().templateIndex >= 3, spawnBoss);
    this->Remove(manager);
  }
}

TYPED_TEST(WaveManagerTest, NoBossPeriodMeansNoBossWaves) {
  auto& manager = this->Make([](auto& m) { m.increaseWaveDivisions = 0; });
  this->KillEverySpawnAt(manager);
  this->world.StepSeconds(60);
  ASSERT_GE(manager.wave, 4);
  EXPECT_EQ(manager.waveDivisions, 2);
  for (const testing::Spawn& spawn : this->spawns) EXPECT_LT(spawn.templateIndex, 3);
  // With the batches still at two, 20 splits evenly and none are dropped, unlike the 18 of a
  // three-batch wave.
  EXPECT_EQ(this->SpawnedIn(3), 20);
}

TYPED_TEST(WaveManagerTest, FewerZombiesThanBatchesMakeAnEmptyWave) {
  auto& manager = this->Make([](auto& m) {
    // One zombie over two batches is 1 / 2 = 0 each. The wave must still end and lead to the next
    // instead of waiting for kills that cannot come.
    m.zombieSpawnAmount = 1;
    m.zombieSpawnAmountIncrement = 0;
  });
  this->world.StepSeconds(1.1);
  EXPECT_EQ(manager.wave, 1);
  this->world.StepSeconds(4);
  EXPECT_EQ(manager.wave, 2);
  EXPECT_TRUE(this->spawns.empty());
}

TYPED_TEST(WaveManagerTest, TheWaveAmountStopsAtTheIntegerLimitInsteadOfWrapping) {
  // Empty waves come one after the other; each adds the (extreme) increment.
  auto& manager = this->Make([](auto& m) {
    m.zombieSpawnAmount = 0;
    // The first addition gives 0 + min = min. The second would overflow, so the amount must stay
    // at min; a wrapped sum would come back to 0.
    m.zombieSpawnAmountIncrement = std::numeric_limits<int>::min();
  });
  this->world.StepSeconds(12);
  ASSERT_GE(manager.wave, 3);
  EXPECT_EQ(manager.zombieSpawnAmount, std::numeric_limits<int>::min());
  EXPECT_TRUE(this->spawns.empty());
}

// The bounds are 0.5, 0.8 and 1.0, and a draw must lie strictly between two of them. 0.6 lies
// between 0.5 and 0.8 and picks 1, but 0.8 itself fits neither side and falls back to template 0,
// as do 0.5 and 1.0.
TYPED_TEST(WaveManagerTest, TemplateDrawsPickByStrictBounds) {
  struct Case {
    float draw;
    int index;
  };
  for (const Case& c : {Case{0, 0}, Case{0.3f, 0}, Case{0.5f, 0}, Case{0.6f, 1}, Case{0.8f, 0},
                        Case{0.9f, 2}, Case{1.0f, 0}}) {
    this->spawns.clear();
    auto& manager = this->Make([](auto& m) {
      m.zombieSpawnAmount = 2;
      m.waveDivisions = 1;
    });
    this->world.random().Queue({c.draw});
    // Ends after the first spawn at 1.5 s and before the second at 2.0 s, so only the queued draw
    // has been used.
    this->world.StepSeconds(1.6);
    ASSERT_FALSE(this->spawns.empty());
    EXPECT_EQ(this->spawns.front().templateIndex, c.index) << "draw " << c.draw;
    this->Remove(manager);
  }
}

TYPED_TEST(WaveManagerTest, AMissingTemplateIsReportedOnceAndSkipped) {
  log::LogCapture capture;
  auto& manager = this->Make([](auto& m) {
    m.zombiePrefabs.resize(1);
    m.zombieProbabilities = {0.0f, 0.0f, 1.0f};  // always template 2
  });
  // Long enough for a whole batch of five to be tried, yet a single log line is expected.
  this->world.StepSeconds(4);
  EXPECT_TRUE(this->spawns.empty());
  EXPECT_EQ(manager.totalZombieCount, 0);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].text.find(std::string(TypeParam::kType) + ".zombiePrefabs"),
            std::string::npos);
}

}  // namespace
}  // namespace rw
