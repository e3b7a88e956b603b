/*
 * Exercises a key-value store of ints, floats and texts, first in memory and then on an SQLite
 * file in a temporary directory. The memory tests cover exact values, defaults, types, odd keys
 * and grouped writes. The file tests close a store by letting it go out of scope, alter or damage
 * its file, open it again and check both the values and the log lines the opening produced. The
 * last tests use child processes: one that may only read the data, and one that is killed in the
 * middle of writing.
 */
#include "platform/preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "support/killed_child.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Reads in binary mode so the bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // can be opened by a store right after.
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string AllLines(const log::LogCapture& capture) {
  std::string text;
  for (const log::Line& line : capture.lines()) text += line.text + "\n";
  return text;
}

TEST(PreferenceStoreTest, KeepsIntegersExactly) {
  PreferenceStore store = PreferenceStore::InMemory();
  for (int value :
       {0, 1, -1, 75, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    store.SetInt("Money", value);
    // The fallback 12345 is not among the values, so a write that got lost cannot pass as a stored
    // one.
    EXPECT_EQ(value, store.GetInt("Money", 12345));
  }
}

TEST(PreferenceStoreTest, KeepsFloatsExactly) {
  PreferenceStore store = PreferenceStore::InMemory();
  // Chosen for what a careless conversion would lose: 1/3 in a short decimal text, the sign of
  // -0.0, the smallest denormal, and infinity.
  for (float value :
       {0.0f, -0.0f, 0.25f, 0.75f, 1.0f / 3.0f, -1e-30f, std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity()}) {
    store.SetFloat("LookSensitivity", value);
    EXPECT_EQ(value, store.GetFloat("LookSensitivity", 12.5f));
    // -0.0 and 0.0 compare equal, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(value), std::signbit(store.GetFloat("LookSensitivity")));
  }
}

TEST(PreferenceStoreTest, KeepsTextsExactly) {
  PreferenceStore store = PreferenceStore::InMemory();
  // The text with a zero byte gets its length, 10, spelled out; without it the string would end
  // after "nul". The others cover empty, non-ASCII and very long values.
  for (const std::string& value : {std::string(), std::string("2026-12-22T20:15:48.0000000Z"),
                                   std::string("Zombies \xC3\xA4 \xE2\x98\xA0"),
                                   std::string("nul\0inside", 10), std::string(100000, 'x')}) {
    store.SetString("LastRewardTime", value);
    // The fallback is not empty, which tells a stored empty text from an absent key.
    EXPECT_EQ(value, store.GetString("LastRewardTime", "default"));
  }
}

TEST(PreferenceStoreTest, AbsentKeysReadTheDefaultGiven) {
  PreferenceStore store = PreferenceStore::InMemory();
  EXPECT_EQ(0, store.GetInt("Money"));
  EXPECT_EQ(7, store.GetInt("Money", 7));
  EXPECT_EQ(0.0f, store.GetFloat("AimSensitivity"));
  EXPECT_EQ(0.5f, store.GetFloat("AimSensitivity", 0.5f));
  EXPECT_EQ("", store.GetString("LastRewardTime"));
  EXPECT_EQ("never", store.GetString("LastRewardTime", "never"));
  // Asking for a key with a default must not store that default.
  EXPECT_FALSE(store.HasKey("Money"));
}

TEST(PreferenceStoreTest, AValueOfAnotherTypeReadsAsTheDefaultAndStaysStored) {
  PreferenceStore store = PreferenceStore::InMemory();
  store.SetInt("number", 3);
  store.SetFloat("fraction", 0.75f);
  store.SetString("text", "42");
  // No conversion takes place: the int 3 is not read as 3.0, and below the text "42" is not parsed
  // as a number.
  EXPECT_EQ(-1.0f, store.GetFloat("number", -1.0f));
  EXPECT_EQ("none", store.GetString("number", "none"));
  EXPECT_EQ(-1, store.GetInt("fraction", -1));
  EXPECT_EQ(-1, store.GetInt("text", -1));
  EXPECT_EQ(-1.0f, store.GetFloat("text", -1.0f));
  // Read again with the right types, to show that the mismatched reads changed nothing.
  EXPECT_EQ(3, store.GetInt("number"));
  EXPECT_EQ(0.75f, store.GetFloat("fraction"));
  EXPECT_EQ("42", store.GetString("text"));
}

TEST(PreferenceStoreTest, WritingAnotherTypeReplacesTheValue) {
  PreferenceStore store = PreferenceStore::InMemory();
  store.SetString("Highscore", "12");
  store.SetInt("Highscore", 12);
  EXPECT_EQ(12, store.GetInt("Highscore"));
  // A key holds one value of one type, so the int has replaced the text and the text reads as
  // absent.
  EXPECT_EQ("", store.GetString("Highscore"));
}

TEST(PreferenceStoreTest, NotANumberIsRefusedWithAnErrorAndTheOldValueStays) {
  PreferenceStore store = PreferenceStore::InMemory();
  store.SetFloat("LookSensitivity", 0.25f);
  // Starts after the valid write, so the single line counted below can only come from the refusal.
  log::LogCapture capture;
  // SQLite turns NaN into NULL when it is bound, so it could not be read back as the float it was.
  store.SetFloat("LookSensitivity", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(0.25f, store.GetFloat("LookSensitivity"));
  ASSERT_EQ(1u, capture.lines().size());
  EXPECT_EQ(log::Level::kError, capture.lines()[0].level);
  EXPECT_THAT(capture.lines()[0].text, HasSubstr("\"LookSensitivity\""));
}

TEST(PreferenceStoreTest, KeysAreCaseSensitiveAndQuotesOrSqlInThemArePlainText) {
  // Holds case variants, the LIKE wildcards % and _, quotes, SQL fragments and a key with a zero
  // byte, whose length of 7 is given so that it is not cut short.
  const std::vector<std::string> keys = {"Money",
                                         "money",
                                         "MONEY",
                                         "",
                                         " ",
                                         "%",
                                         "_",
                                         "Money%",
                                         "it's",
                                         "say \"hi\"",
                                         "'); DROP TABLE preferences; --",
                                         "\" OR 1=1 --",
                                         "UnlockedWeapons_0",
                                         "a\nb",
                                         std::string("nul\0key", 7)};
  PreferenceStore store = PreferenceStore::InMemory();
  // The values start at 1 because 0 is what an absent key reads as. All keys are written before
  // any is read, so two keys falling together would show as a wrong number.
  for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 1);
  store.SetString("'; DELETE FROM preferences; --", "'); DROP TABLE preferences; --");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(static_cast<int>(i) + 1, store.GetInt(keys[i])) << "key " << keys[i];
  }
  EXPECT_EQ("'); DROP TABLE preferences; --", store.GetString("'; DELETE FROM preferences; --"));
  EXPECT_FALSE(store.HasKey("Mone"));
  // "nul" is what the last key would become if it were cut at its zero byte.
  EXPECT_FALSE(store.HasKey("nul"));
}

TEST(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
  PreferenceStore store = PreferenceStore::InMemory();
  store.SetInt("Money", 75);
  store.SetInt("Crates", 1);
  store.DeleteKey("Money");
  // Deleting a key that was never written is allowed and does nothing.
  store.DeleteKey("NeverWritten");
  EXPECT_FALSE(store.HasKey("Money"));
  EXPECT_EQ(0, store.GetInt("Money"));
  EXPECT_TRUE(store.HasKey("Crates"));
}

TEST(PreferenceStoreTest, DeleteAllRemovesKeysOfEveryType) {
  PreferenceStore store = PreferenceStore::InMemory();
  store.SetInt("Money", 75);
  store.SetFloat("AimSensitivity", 0.75f);
  store.SetString("LastRewardTime", "yesterday");
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("Money"));
  EXPECT_FALSE(store.HasKey("AimSensitivity"));
  EXPECT_FALSE(store.HasKey("LastRewardTime"));
  // The store must still take writes after being emptied.
  store.SetInt("Money", 5);
  EXPECT_EQ(5, store.GetInt("Money"));
}

TEST(PreferenceStoreTest, WritesGroupedTogetherAreKeptAndANestedGroupJoinsTheOuter) {
  PreferenceStore store = PreferenceStore::InMemory();
  store.WriteTogether([&] {
    store.SetInt("a", 1);
    store.WriteTogether([&] { store.SetInt("b", 2); });
    // Inside the group its own writes can already be read, before anything is committed.
    EXPECT_EQ(2, store.GetInt("b"));
  });
  EXPECT_EQ(1, store.GetInt("a"));
  EXPECT_EQ(2, store.GetInt("b"));
}

TEST(PreferenceStoreTest, AGroupLeftByAnExceptionWritesNothing) {
  PreferenceStore store = PreferenceStore::InMemory();
  store.SetInt("a", 1);
  EXPECT_THROW(store.WriteTogether([&] {
    store.SetInt("a", 2);
    // This inner group finishes normally, yet it belongs to the outer one and is undone with it: a
    // goes back from 2 to 1 and b never appears.
    store.WriteTogether([&] { store.SetInt("b", 2); });
    throw std::runtime_error("interrupted");
  }),
               std::runtime_error);
  EXPECT_EQ(1, store.GetInt("a"));
  EXPECT_FALSE(store.HasKey("b"));
  // A group left open by the exception would affect this write, so it shows that the store is back
  // to normal.
  store.SetInt("c", 3);
  EXPECT_EQ(3, store.GetInt("c"));
}

TEST(PreferenceStoreTest, InMemoryStoresAreSeparateAndNotPersistent) {
  PreferenceStore first = PreferenceStore::InMemory();
  PreferenceStore second = PreferenceStore::InMemory();
  first.SetInt("Money", 75);
  EXPECT_FALSE(second.HasKey("Money"));
  EXPECT_FALSE(first.persistent());
  // With no file behind it the store reports an empty path.
  EXPECT_TRUE(first.file().empty());
}

class PreferenceFileTest : public ::testing::Test {
 protected:
  // Spaces and URI characters in the path must not matter.
  fs::path dataDirectory() const { return directory_.path() / "my data #1?%" / "rotwalker"; }
  fs::path file() const { return dataDirectory() / "preferences.db"; }

  // Finds the files a store has moved aside. SQLite's -wal and -shm companions are skipped so that
  // each damaged database counts once. The order is whatever the directory gives, so callers sort
  // or expect a single entry.
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dataDirectory())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("preferences.db.damaged-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm")) {
        copies.push_back(entry.path());
      }
    }
    return copies;
  }

  /// A store file with enough keys to fill several pages.
  void FillStore() {
    // 400 texts of 200 bytes make about 80,000 bytes, some twenty pages of 4096. The store closes
    // on return, which lets SQLite fold its journal into the main file that the tests then read
    // and damage.
    PreferenceStore store = PreferenceStore::Open(dataDirectory());
    for (int i = 0; i < 400; ++i) {
      store.SetString("key " + std::to_string(i),
                      std::string(200, static_cast<char>('a' + i % 26)));
    }
  }

  /// Opens the file and checks that the damage was reported, the file kept whole beside the
  /// new store, and that the new store starts empty and keeps what is written to it.
  void ExpectMovedAsideAndStartedEmpty(const std::string& damagedBytes) {
    log::LogCapture capture;
    {
      PreferenceStore store = PreferenceStore::Open(dataDirectory());
      EXPECT_TRUE(store.persistent());
      // FillStore wrote this key, so finding it would mean the damaged data had been carried over.
      EXPECT_FALSE(store.HasKey("key 1"));
      store.SetInt("Money", 75);
    }
    const std::vector<fs::path> copies = DamagedCopies();
    // Stops here unless there is exactly one copy, since the checks below index the list.
    ASSERT_EQ(1u, copies.size());
    EXPECT_EQ(damagedBytes, ReadFile(copies[0]));
    ASSERT_EQ(1u, capture.lines().size()) << AllLines(capture);
    const log::Line& line = capture.lines()[0];
    EXPECT_EQ(log::Level::kError, line.level);
    EXPECT_THAT(line.text, HasSubstr(file().string()));
    EXPECT_THAT(line.text, HasSubstr("damaged"));
    EXPECT_THAT(line.text, HasSubstr(copies[0].string()));
    // Opening the new store again must find the value and, as the line count below shows, must not
    // report the damage a second time.
    EXPECT_EQ(75, PreferenceStore::Open(dataDirectory()).GetInt("Money"));
    EXPECT_EQ(1u, capture.lines().size()) << AllLines(capture);
  }

  testing::TempDirectory directory_;
};

TEST_F(PreferenceFileTest, CreatesTheDataDirectoryAndKeepsValuesAcrossReopening) {
  // Spans both openings: creating the directories and the file is normal and must log nothing.
  log::LogCapture capture;
  {
    PreferenceStore store = PreferenceStore::Open(dataDirectory());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(file(), store.file());
    store.SetInt("Money", 75);
    store.SetFloat("LookSensitivity", 0.25f);
    store.SetString("LastRewardTime", "2026-12-22T20:15:48.0000000Z");
    store.SetInt("Gone", 1);
    store.DeleteKey("Gone");
  }
  EXPECT_TRUE(fs::is_regular_file(file()));
  PreferenceStore reopened = PreferenceStore::Open(dataDirectory());
  EXPECT_EQ(75, reopened.GetInt("Money"));
  EXPECT_EQ(0.25f, reopened.GetFloat("LookSensitivity"));
  EXPECT_EQ("2026-12-22T20:15:48.0000000Z", reopened.GetString("LastRewardTime"));
  EXPECT_FALSE(reopened.HasKey("Gone"));
  EXPECT_TRUE(capture.lines().empty()) << AllLines(capture);
}

fs::perms PermissionsOf(const fs::path& path) {
  return fs::status(path).permissions() & fs::perms::mask;
}

// Progress and settings are nobody else's business, whatever the umask lets through.
TEST_F(PreferenceFileTest, TheDirectoriesAndFilesItCreatesArePrivate) {
  // With this mask, default modes would come out as 755 and 644, readable by others. The private
  // modes checked below must therefore be set by the store itself.
  const mode_t previous = umask(022);
  {
    PreferenceStore store = PreferenceStore::Open(dataDirectory());
    store.SetInt("Money", 75);
    // Checked while the store is open, because SQLite deletes the journal when the last connection
    // closes.
    EXPECT_EQ(PermissionsOf(file().string() + "-wal"),
              fs::perms::owner_read | fs::perms::owner_write);
  }
  // The mask belongs to the whole process, so it is put back for the tests that follow.
  umask(previous);
  const fs::perms privateDirectory = fs::perms::owner_all;
  EXPECT_EQ(PermissionsOf(dataDirectory()), privateDirectory);
  // Opening creates two directory levels, and both have to be private.
  EXPECT_EQ(PermissionsOf(dataDirectory().parent_path()), privateDirectory);
  EXPECT_EQ(PermissionsOf(file()), fs::perms::owner_read | fs::perms::owner_write);

  // A file an older version left readable to all is narrowed; its values stay.
  fs::permissions(file(), fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
  // Widens the temporary directory in the same way as the file. It existed before the store, so
  // opening must narrow the file and leave this one as it is.
  fs::permissions(directory_.path(), fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::add);
  EXPECT_EQ(75, PreferenceStore::Open(dataDirectory()).GetInt("Money"));
  EXPECT_EQ(PermissionsOf(file()), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_NE(PermissionsOf(directory_.path()) & fs::perms::others_read, fs::perms::none)
      << "directories that were there before are not the store's to change";
}

TEST_F(PreferenceFileTest, UsesAWriteAheadJournal) {
  PreferenceStore store = PreferenceStore::Open(dataDirectory());
  store.SetInt("Money", 75);
  sqlite3* raw = nullptr;
  // A second, read-only connection can ask for the mode because SQLite records write-ahead
  // journaling in the database file.
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(file().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr));
  std::string mode;
  sqlite3_exec(
      raw, "PRAGMA journal_mode",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0];
        return 0;
      },
      &mode, nullptr);
  sqlite3_close(raw);
  EXPECT_EQ("wal", mode);
}

TEST_F(PreferenceFileTest, AFileThatIsNotADatabaseIsMovedAside) {
  fs::create_directories(dataDirectory());
  std::string bytes;
  // 200 lines of 9 bytes make 1800, more than the 100 bytes of an SQLite header, so the file is
  // rejected for its content and not for being short.
  for (int i = 0; i < 200; ++i) bytes += "Money=75\n";
  WriteFile(file(), bytes);
  ExpectMovedAsideAndStartedEmpty(bytes);
}

TEST_F(PreferenceFileTest, ASecondDamagedFileDoesNotReplaceTheFirstCopy) {
  fs::create_directories(dataDirectory());
  log::LogCapture capture;
  for (const char* bytes : {"first damaged file, long enough to be read as a header........",
                            "second damaged file, long enough to be read as a header......."}) {
    // On the second pass this overwrites the fresh store that the first opening left behind.
    WriteFile(file(), bytes);
    // The store is a temporary and closes at once, so the file is free to be overwritten.
    PreferenceStore::Open(dataDirectory());
  }
  std::vector<std::string> contents;
  for (const fs::path& copy : DamagedCopies()) contents.push_back(ReadFile(copy));
  // Directory order is not defined, so the contents are sorted before they are compared.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(
      (std::vector<std::string>{"first damaged file, long enough to be read as a header........",
                                "second damaged file, long enough to be read as a header......."}),
      contents);
  EXPECT_EQ(2u, capture.lines().size()) << AllLines(capture);
}

TEST_F(PreferenceFileTest, ADatabaseWithAnOverwrittenHeaderIsMovedAside) {
  FillStore();
  std::string bytes = ReadFile(file());
  // Replaces SQLite's 16-byte signature with as many other characters. The length and all later
  // pages stay as they were, so only the signature is wrong.
  bytes.replace(0, 16, "not sqlite here!");
  WriteFile(file(), bytes);
  ExpectMovedAsideAndStartedEmpty(bytes);
}

TEST_F(PreferenceFileTest, ADatabaseWithDamagedPagesIsMovedAside) {
  FillStore();
  std::string bytes = ReadFile(file());
  // Makes sure there are enough pages for the loop below to damage.
  ASSERT_GT(bytes.size(), 5u * 4096u);
  // Starts at 4096 to spare the first page and overwrites the first 64 bytes of each later one.
  // The header still looks valid, so the damage is found only by looking beyond it.
  for (std::size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i, 64, 64, '\xA5');
  WriteFile(file(), bytes);
  ExpectMovedAsideAndStartedEmpty(bytes);
}

TEST_F(PreferenceFileTest, ADatabaseCutShortIsMovedAside) {
  FillStore();
  std::string bytes = ReadFile(file());
  // The header and early pages survive, but the file ends before the pages they refer to.
  bytes.resize(bytes.size() / 2);
  WriteFile(file(), bytes);
  ExpectMovedAsideAndStartedEmpty(bytes);
}

TEST_F(PreferenceFileTest, ADatabaseWithAnotherSchemaIsMovedAside) {
  fs::create_directories(dataDirectory());
  sqlite3* raw = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(file().c_str(), &raw));
  // A sound database whose table has the store's name but other columns. It must be set aside
  // whole, and its Money of 9000 must not show up in the new store.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(raw,
                                    "CREATE TABLE preferences (key TEXT, value INTEGER);"
                                    "INSERT INTO preferences VALUES ('Money', 9000)",
                                    nullptr, nullptr, nullptr));
  // Closed before the bytes are read for comparison, so the file is complete and no longer in use.
  sqlite3_close(raw);
  ExpectMovedAsideAndStartedEmpty(ReadFile(file()));
}

TEST_F(PreferenceFileTest, AnEmptyFileIsANewStore) {
  fs::create_directories(dataDirectory());
  // SQLite takes a file of zero length for a new database, so this is no damage: nothing is moved
  // aside and nothing logged.
  WriteFile(file(), "");
  log::LogCapture capture;
  PreferenceStore store = PreferenceStore::Open(dataDirectory());
  store.SetInt("Money", 75);
  EXPECT_EQ(75, store.GetInt("Money"));
  EXPECT_TRUE(DamagedCopies().empty());
  EXPECT_TRUE(capture.lines().empty()) << AllLines(capture);
}

TEST_F(PreferenceFileTest, AnUnusableDataDirectoryGivesAStoreInMemoryWithAnError) {
  fs::create_directories(directory_.path());
  // An ordinary file takes the place of the parent directory, so the data directory cannot be
  // created.
  WriteFile(dataDirectory().parent_path(), "a file where the directory should be");
  log::LogCapture capture;
  PreferenceStore store = PreferenceStore::Open(dataDirectory());
  EXPECT_FALSE(store.persistent());
  store.SetInt("Money", 75);
  // The values still work for as long as the store lives; only keeping them is lost, and the error
  // says so.
  EXPECT_EQ(75, store.GetInt("Money"));
  ASSERT_EQ(1u, capture.lines().size()) << AllLines(capture);
  EXPECT_EQ(log::Level::kError, capture.lines()[0].level);
  EXPECT_THAT(capture.lines()[0].text, HasSubstr(file().string()));
  EXPECT_THAT(capture.lines()[0].text, HasSubstr("in memory"));
}

TEST_F(PreferenceFileTest, ADirectoryInPlaceOfTheFileGivesAStoreInMemoryAndIsLeftAlone) {
  // Creates a directory with the database's name and something in it, which must not be moved
  // aside as a damaged file would be.
  fs::create_directories(file() / "something");
  log::LogCapture capture;
  PreferenceStore store = PreferenceStore::Open(dataDirectory());
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(fs::exists(file() / "something"));
  ASSERT_EQ(1u, capture.lines().size()) << AllLines(capture);
  EXPECT_THAT(capture.lines()[0].text, HasSubstr("in memory"));
}

// Runs `check` in a child process without the right to write the data directory (root
// ignores file permissions, so a root test drops to the unprivileged "nobody" user); the
// child's exit code is the number of failed expectations.
int FailuresWithoutWriteAccess(const fs::path& dataDirectory, int (*check)(const fs::path&)) {
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first, because after giving up root the process may no longer change it. Exit
    // code 100 means the drop itself failed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    // _exit ends the child without running the exit handlers or flushing the buffers it copied
    // from the test program.
    _exit(check(dataDirectory));
  }
  int status = 0;
  waitpid(child, &status, 0);
  // 200 stands for a child that did not exit by itself. Like 100 it lies far above the six
  // failures the check can count.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// Runs in the child, where a failed gtest expectation would not reach the parent, so each check
// adds 0 or 1 to a count that becomes the exit code.
int CheckReadOnlyStore(const fs::path& dataDirectory) {
  log::LogCapture capture;
  PreferenceStore store = PreferenceStore::Open(dataDirectory);
  int failures = 0;
  failures += store.persistent();
  failures += store.GetInt("Money") != 75;
  failures += store.GetString("LastRewardTime") != "yesterday";
  // The write must be accepted and readable here, although it can only go to memory.
  store.SetInt("Money", 10);
  failures += store.GetInt("Money") != 10;
  failures += capture.lines().size() != 1;
  // The test for an empty list comes first, so the first line is not touched when there is none.
  failures +=
      capture.lines().empty() ||
      capture.lines()[0].text.find("started from the values saved there") == std::string::npos ||
      capture.lines()[0].text.find((dataDirectory / "preferences.db").string()) ==
          std::string::npos;
  return failures;
}

TEST_F(PreferenceFileTest, AStoreThatCanOnlyBeReadStartsFromItsValuesInMemory) {
  {
    PreferenceStore store = PreferenceStore::Open(dataDirectory());
    store.SetInt("Money", 75);
    store.SetString("LastRewardTime", "yesterday");
  }
  // Taken before the child runs, to prove afterwards that its write did not reach the file.
  const std::string bytes = ReadFile(file());
  // The child may run as another user, who needs execute permission on each directory along the
  // path to get to the file.
  fs::permissions(directory_.path(), fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(dataDirectory().parent_path(), fs::perms::owner_all | fs::perms::others_exec);
  // Readable but not writable, even for the owner: SQLite could create neither a journal nor a new
  // file here.
  fs::permissions(dataDirectory(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(file(), fs::perms::owner_read | fs::perms::others_read);

  EXPECT_EQ(0, FailuresWithoutWriteAccess(dataDirectory(), CheckReadOnlyStore));

  // Gives the owner write access back, which the reopening below needs in order to work on the
  // file.
  fs::permissions(dataDirectory(), fs::perms::owner_all);
  EXPECT_EQ(bytes, ReadFile(file()));
  EXPECT_EQ(75, PreferenceStore::Open(dataDirectory()).GetInt("Money"));
}

// The child rewrites the same keys as fast as it can and reports each finished round on a
// pipe; it is killed without warning at a different point each time.
std::string TextFor(int round) {
  // The text follows from the round alone, so a reader that knows the round can rebuild it and
  // compare every byte. Lengths vary from 3000 up: round 1 repeats its letter 10,919 times and
  // round 3 6,757 times. Such a text fills more than one page when long, and its end mark shows a
  // cut.
  return "round " + std::to_string(round) + " " +
         std::string(3000 + (round * 7919) % 20000, static_cast<char>('a' + round % 26)) + " end";
}

int RoundOfText(const std::string& text) {
  // Stays -1 when the text does not begin with a round number.
  int round = -1;
  std::sscanf(text.c_str(), "round %d", &round);
  return round;
}

// Never returns; only the kill ends it. The order of the writes, text, counter, half and then the
// pair, is what the checks after the kill build on, so changing it means changing them.
void WriteRounds(const fs::path& dataDirectory, int firstRound,
                 const testing::ReportFinished& report) {
  PreferenceStore store = PreferenceStore::Open(dataDirectory);
  for (int round = firstRound;; ++round) {
    store.SetString("text", TextFor(round));
    store.SetInt("counter", round);
    store.SetFloat("half", round * 0.5f);
    store.WriteTogether([&] {
      store.SetInt("pairFirst", round);
      store.SetString("pairSecond", TextFor(round));
    });
    // Sent only after all writes of the round have returned, so a reported round must survive the
    // kill.
    report(round);
  }
}

TEST_F(PreferenceFileTest, AKillMidWriteLeavesEveryValueOldOrNewAndKeepsFinishedWrites) {
  int nextRound = 0;
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Let it run into the middle of some write.
    const int finished = testing::RunUntilKilled(
        [&](const testing::ReportFinished& report) {
          WriteRounds(dataDirectory(), nextRound, report);
        },
        3 + attempt * 7, std::chrono::microseconds(attempt * 1300));

    log::LogCapture capture;
    PreferenceStore store = PreferenceStore::Open(dataDirectory());
    // An interrupted write is a normal thing to recover from and must not be taken for damage.
    EXPECT_TRUE(capture.lines().empty()) << AllLines(capture);
    EXPECT_TRUE(DamagedCopies().empty());
    const int counter = store.GetInt("counter", -1);
    const std::string text = store.GetString("text");
    const int textRound = RoundOfText(text);
    // The counter may be the last reported round or the one under way. With 10 finished it is 10
    // or 11; 9 would be a lost write.
    EXPECT_GE(counter, finished) << "a finished write was lost";
    EXPECT_LE(counter, finished + 1);
    EXPECT_EQ(TextFor(textRound), text);
    // The text is written just before the counter, so a kill between the two leaves it one round
    // ahead.
    EXPECT_TRUE(textRound == counter || textRound == counter + 1) << textRound << " " << counter;
    const float half = store.GetFloat("half");
    // This value is written after the counter and can be one round behind. Halves of small
    // integers are exact in a float, so comparing with == is sound.
    EXPECT_TRUE(half == counter * 0.5f || half == (counter - 1) * 0.5f) << half;
    const int pairFirst = store.GetInt("pairFirst");
    // The pair is one group, so both halves must come from the same round even if that round is
    // the previous one.
    EXPECT_EQ(TextFor(pairFirst), store.GetString("pairSecond"));
    EXPECT_TRUE(pairFirst == counter || pairFirst == counter - 1) << pairFirst;
    // Later attempts continue from this state, so going on after a failure would only repeat it.
    if (HasFailure()) return;
    // The text is the first write of a round, so its number is the highest any key can hold.
    // Starting above it keeps old and new values distinct in the next attempt.
    nextRound = textRound + 1;
  }
}

}  // namespace
}  // namespace rw
