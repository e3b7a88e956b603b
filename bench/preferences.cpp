// Cost of the preference store as the game uses it: single durable writes (each one synced
// to disk), reads, and the first-run set-up written as one transaction.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/preferences.h"
#include "state/preference_keys.h"
#include "state/stored_progress.h"

namespace {

namespace fs = std::filesystem;

// Gives each benchmark a temporary directory of its own, in which it opens a preference store and
// then times writes, reads, set-up or opening. The directory is declared before the store, so it
// is removed only after the store has been destroyed.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "rotwalker-bench-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so it needs a writable string. On failure path_
    // stays empty.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    // The error_code overload reports failure without throwing a filesystem error out of a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_DurableSetInt(benchmark::State& state) {
  ScratchDirectory directory;
  rw::PreferenceStore store = rw::PreferenceStore::Open(directory.path());
  int money = 0;
  // The value goes up each time, so no write repeats the one before.
  for (auto _ : state) store.SetInt(rw::keys::kMoney, ++money);
}
BENCHMARK(BM_DurableSetInt);

void BM_GetIntFromFile(benchmark::State& state) {
  ScratchDirectory directory;
  rw::PreferenceStore store = rw::PreferenceStore::Open(directory.path());
  std::vector<int> unlockedWeapons;
  rw::RunFirstTimeSetup(store, unlockedWeapons);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(rw::keys::kMoney));
}
BENCHMARK(BM_GetIntFromFile);

void BM_FirstTimeSetup(benchmark::State& state) {
  ScratchDirectory directory;
  rw::PreferenceStore store = rw::PreferenceStore::Open(directory.path());
  for (auto _ : state) {
    // Emptying the store is timed too; without it only the first pass would start from nothing.
    store.DeleteAll();
    std::vector<int> unlockedWeapons;
    rw::RunFirstTimeSetup(store, unlockedWeapons);
  }
}
BENCHMARK(BM_FirstTimeSetup);

void BM_OpenExistingStore(benchmark::State& state) {
  // The inner scope closes the first store before the timed opens begin.
  ScratchDirectory directory;
  {
    rw::PreferenceStore store = rw::PreferenceStore::Open(directory.path());
    std::vector<int> unlockedWeapons;
    rw::RunFirstTimeSetup(store, unlockedWeapons);
  }
  for (auto _ : state) benchmark::DoNotOptimize(rw::PreferenceStore::Open(directory.path()));
}
BENCHMARK(BM_OpenExistingStore);

}  // namespace

BENCHMARK_MAIN();
