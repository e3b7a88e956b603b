/*
 * Keeps typed preference values in one SQLite table and answers failures with a log line and a
 * fallback. Open settles on the file, on a fresh file after a damaged one was moved aside, or on
 * memory, and wraps the result in a Connection. The getters, setters and deletes all run through
 * that connection's prepared statements. WriteTogether opens a transaction on the same connection,
 * so calls made inside it join without knowing about it. A store that was moved from has no
 * connection left and must not be used.
 */
#include "platform/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/log.h"
#include "platform/preferences/database_file.h"
#include "platform/preferences/sqlite.h"

namespace rw {

namespace fs = std::filesystem;
using preferences::OpenedDatabase;
using preferences::OpenOutcome;

// The open database with its four statements, prepared once and reused by each call. It sits
// behind a pointer, so moving the store leaves the connection and its statements where they are.
struct PreferenceStore::Connection {
  explicit Connection(sqlite::Database opened, std::string where)
      : database(std::move(opened)),
        select(database.get(), "SELECT value FROM preferences WHERE key = ?1"),
        upsert(database.get(),
               "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
               "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
        remove(database.get(), "DELETE FROM preferences WHERE key = ?1"),
        removeAll(database.get(), "DELETE FROM preferences"),
        description(std::move(where)) {}

  // Open asks this before it hands out a store on the file, and falls back to memory when a
  // statement could not be prepared.
  bool valid() const {
    return select.valid() && upsert.valid() && remove.valid() && removeAll.valid();
  }

  /// `action` names what failed, followed by the key in quotes when there is one.
  void ReportFailure(std::string_view action, std::optional<std::string_view> key, int code) const {
    // With the action "writing" and the key volume, a store in memory logs: preference store in
    // memory: writing "volume" failed, then SQLite's message.
    std::string what(action);
    if (key) what += " \"" + std::string(*key) + "\"";
    log::Error("preference store " + description + ": " + what +
               " failed: " + sqlite::ErrorMessage(database.get(), code));
  }

  /// Runs a statement without results, with `key` bound to ?1 when there is one.
  void Run(sqlite::Statement& statement, std::string_view action,
           std::optional<std::string_view> key) {
    sqlite::Use use(statement);
    if (key) statement.Bind(1, *key);
    // A DELETE that matches no row also ends in SQLITE_DONE, so deleting an absent key is not a
    // failure.
    if (int code = statement.Step(); code != SQLITE_DONE) ReportFailure(action, key, code);
  }

  template <class Value>
  void Write(std::string_view key, Value value) {
    // The type of `value` picks the Bind overload and with it the stored type. The upsert replaces
    // the value of an existing key, whatever type that had.
    sqlite::Use use(upsert);
    upsert.Bind(1, key);
    upsert.Bind(2, value);
    if (int code = upsert.Step(); code != SQLITE_DONE) ReportFailure("writing", key, code);
  }

  /// Calls `read(statement)` on the stored value of `key`; returns false when it is absent.
  template <class Reader>
  bool Read(std::string_view key, Reader&& read) {
    sqlite::Use use(select);
    select.Bind(1, key);
    const int code = select.Step();
    if (code == SQLITE_ROW) {
      // The row is current only during this call, so the reader must copy out what it needs.
      read(select);
      return true;
    }
    // A failed read is logged and then looks like an absent key, so the getters return their
    // default.
    if (code != SQLITE_DONE) ReportFailure("reading", key, code);
    return false;
  }

  // Declared first so that it closes after the statements are finalized.
  sqlite::Database database;
  sqlite::Statement select;
  sqlite::Statement upsert;
  sqlite::Statement remove;
  sqlite::Statement removeAll;
  std::string description;
  // Number of WriteTogether calls now running, one inside the other.
  int transactionDepth = 0;
  // True only while a BEGIN that succeeded awaits its COMMIT or ROLLBACK; it stays false when the
  // writes go through one by one.
  bool transactionOpen = false;
};

namespace {

constexpr std::string_view kInMemoryDescription = "in memory";
constexpr mode_t kPrivateDirectory = 0700;
constexpr mode_t kPrivateFile = 0600;

/// Creates the missing directories of `directory` private to the user, as the XDG rules
/// ask; directories already there keep their permissions.
std::error_code CreatePrivateDirectories(const fs::path& directory) {
  // Walks the path from the front: for a/b/c it checks a, then a/b, then a/b/c. An empty path
  // skips the loop and fails the last check.
  std::error_code error;
  fs::path partial;
  for (const fs::path& part : directory) {
    partial /= part;
    if (fs::is_directory(partial, error)) continue;
    // EEXIST is accepted because another process may create the directory between the check and
    // this call. If something other than a directory has the name, a later step or the final check
    // reports it.
    if (mkdir(partial.c_str(), kPrivateDirectory) != 0 && errno != EEXIST) {
      return {errno, std::generic_category()};
    }
  }
  if (!fs::is_directory(directory, error)) return std::make_error_code(std::errc::not_a_directory);
  return {};
}

/// Progress and settings are the player's alone: a new file is created private before SQLite
/// opens it (its journals copy the file's permissions), and files left wider by an older
/// version are narrowed. Failures are left to the open that follows to report.
void MakePrivate(const fs::path& file) {
  // Without O_TRUNC an existing file keeps its contents, and the mode given here applies only to a
  // file this call creates. Closing a descriptor drops the process's POSIX locks on that file, so
  // this belongs before SQLite opens it.
  const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kPrivateFile);
  if (descriptor >= 0) {
    struct stat status {};
    // A mode of 0644 has 044 left under the mask 077, so it is narrowed to 0644 & 0700, which is
    // 0600.
    if (fstat(descriptor, &status) == 0 && (status.st_mode & 077) != 0) {
      fchmod(descriptor, status.st_mode & 0700);
    }
    close(descriptor);
  }
  for (const char* journal : {"-wal", "-shm", "-journal"}) {
    std::error_code ignored;
    const fs::path path = file.string() + journal;
    if (fs::exists(path, ignored)) {
      fs::permissions(path, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove,
                      ignored);
    }
  }
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<Connection> connection, fs::path file)
    : connection_(std::move(connection)), file_(std::move(file)) {}
// Defaulted here and not in the header, because destroying the pointer needs the complete
// Connection type.
PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&&) noexcept = default;
PreferenceStore::~PreferenceStore() = default;

PreferenceStore PreferenceStore::InMemory() {
  OpenedDatabase opened = preferences::OpenDatabaseInMemory();
  if (opened.outcome != OpenOutcome::kReady) {
    // Only an exhausted process gets here; nothing can be kept at all.
    log::Error("cannot create a preference store in memory: " + opened.reason);
  }
  // The empty path is what makes persistent() return false.
  return PreferenceStore(
      std::make_unique<Connection>(std::move(opened.database), std::string(kInMemoryDescription)),
      {});
}

PreferenceStore PreferenceStore::InMemoryInstead(const fs::path& file, const std::string& reason,
                                                 bool fileIsSound) {
  // A file that can still be read gives this run the player's progress, if not its saving.
  if (fileIsSound) {
    std::error_code error;
    if (fs::is_regular_file(file, error)) {
      // If the copy fails as well, control falls through to an empty store, and the log gives the
      // reason the file could not be opened for writing.
      OpenedDatabase copy = preferences::CopyIntoMemory(file);
      if (copy.outcome == OpenOutcome::kReady) {
        log::Error("cannot save to the preference store " + file.string() + " (" + reason +
                   "); started from the values saved there, but changes are kept in memory "
                   "and will be lost when the game ends");
        return PreferenceStore(std::make_unique<Connection>(std::move(copy.database),
                                                            std::string(kInMemoryDescription)),
                               {});
      }
    }
  }
  log::Error("cannot use the preference store " + file.string() + " (" + reason +
             "); progress and settings are kept in memory and will be lost when the game ends");
  return InMemory();
}

PreferenceStore PreferenceStore::Open(const fs::path& dataDirectory) {
  const fs::path file = dataDirectory / kFileName;
  if (const std::error_code error = CreatePrivateDirectories(dataDirectory)) {
    return InMemoryInstead(
        file,
        "the data directory " + dataDirectory.string() + " cannot be created: " + error.message(),
        false);
  }

  MakePrivate(file);
  OpenedDatabase opened = preferences::OpenDatabaseFile(file);
  if (opened.outcome == OpenOutcome::kDamaged) {
    const preferences::MovedAside moved = preferences::MoveAside(file);
    // A journal that stayed behind counts as a failure even if the main file moved, since a new
    // database under the old name would find that journal beside it.
    if (!moved.error.empty()) {
      return InMemoryInstead(
          file,
          "it is damaged, " + opened.reason + ", and could not be moved aside: " + moved.error,
          false);
    }
    log::Error("the preference store " + file.string() + " is damaged (" + opened.reason +
               "); moved it to " + moved.destination.string() + " and started from an empty store");
    // The old file is gone by now, so this creates its replacement with private permissions before
    // SQLite opens it.
    MakePrivate(file);
    opened = preferences::OpenDatabaseFile(file);
  }
  // A second failure is not retried. Passing true is only permission to try: CopyIntoMemory makes
  // its own checks of pages and schema before any value is used.
  if (opened.outcome != OpenOutcome::kReady) return InMemoryInstead(file, opened.reason, true);
  auto connection = std::make_unique<Connection>(std::move(opened.database), file.string());
  if (!connection->valid()) {
    return InMemoryInstead(file, sqlite::ErrorMessage(connection->database.get(), SQLITE_ERROR),
                           true);
  }
  return PreferenceStore(std::move(connection), file);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  int value = defaultValue;
  connection_->Read(key, [&](const sqlite::Statement& stored) {
    if (stored.ColumnType(0) != SQLITE_INTEGER) return;
    const std::int64_t number = stored.ColumnInt(0);
    // SQLite integers have 64 bits. A stored 3000000000 is above the int maximum of 2147483647, so
    // the default is returned instead of a wrapped negative number.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
      return;
    }
    value = static_cast<int>(number);
  });
  return value;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  connection_->Write(key, static_cast<std::int64_t>(value));
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  float value = defaultValue;
  connection_->Read(key, [&](const sqlite::Statement& stored) {
    // A key written by SetInt(1) has the integer type and gives the default here, while
    // SetFloat(1.0f) is stored as a real and reads back.
    if (stored.ColumnType(0) == SQLITE_FLOAT) value = static_cast<float>(stored.ColumnDouble(0));
  });
  return value;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  // Each float fits a double exactly, so the value read back is the one written. SQLite treats NaN
  // as NULL, which the NOT NULL column refuses.
  connection_->Write(key, static_cast<double>(value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::string value(defaultValue);
  connection_->Read(key, [&](const sqlite::Statement& stored) {
    if (stored.ColumnType(0) == SQLITE_TEXT) value = stored.ColumnText(0);
  });
  return value;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  connection_->Write(key, value);
}

// Looks at presence alone, so it can return true for a key whose getter returns the default
// because the types differ. A failed read gives false.
bool PreferenceStore::HasKey(std::string_view key) const {
  return connection_->Read(key, [](const sqlite::Statement&) {});
}

void PreferenceStore::DeleteKey(std::string_view key) {
  connection_->Run(connection_->remove, "deleting", key);
}

// Removes the rows but keeps the table and its version, so the next open still recognises the
// file.
void PreferenceStore::DeleteAll() {
  connection_->Run(connection_->removeAll, "deleting every key", std::nullopt);
}

void PreferenceStore::WriteTogether(const std::function<void()>& writes) {
  Connection& connection = *connection_;
  if (connection.transactionDepth == 0) {
    // IMMEDIATE takes the write lock at once, so waiting for another process happens here and not
    // at the first write of the group.
    const int code = sqlite::Execute(connection.database.get(), "BEGIN IMMEDIATE");
    // Without a transaction the writes still go through, one by one.
    if (code != SQLITE_OK) connection.ReportFailure("starting a transaction", std::nullopt, code);
    connection.transactionOpen = code == SQLITE_OK;
  }
  ++connection.transactionDepth;
  // The destructor ends the transaction on both ways out, by return or by exception. The depth is
  // raised before this object exists, so each increment has its decrement.
  struct Finish {
    Connection& connection;
    // Comparing counts lets this work inside a destructor that runs during another exception: a
    // count of 1 before and after commits, while a throw from `writes` makes it 2 and rolls back.
    int exceptionsAtStart = std::uncaught_exceptions();
    ~Finish() {
      // An inner call takes the depth from 2 to 1 and leaves. If the outer `writes` catches an
      // inner exception, the inner changes therefore stay in the group.
      if (--connection.transactionDepth > 0 || !connection.transactionOpen) return;
      connection.transactionOpen = false;
      sqlite3* database = connection.database.get();
      const bool failed = std::uncaught_exceptions() > exceptionsAtStart;
      if (!failed) {
        const int code = sqlite::Execute(database, "COMMIT");
        if (code == SQLITE_OK) return;
        connection.ReportFailure("saving a group of changes", std::nullopt, code);
      }
      // After some errors SQLite has already rolled back by itself. Autocommit is then on again,
      // and another ROLLBACK would fail for want of a transaction.
      if (!sqlite3_get_autocommit(database)) sqlite::Execute(database, "ROLLBACK");
    }
  } finish{connection};
  writes();
}

}  // namespace rw
