/*
 * Opens the SQLite database that holds the preferences and sorts each attempt into ready, damaged
 * or unusable. Open runs its checks in a fixed order: connection, write access, pages, schema and,
 * for a file to be written, the journal settings. The first step that does not come out ready ends
 * the attempt, and its result goes to the caller with no database in it. CopyIntoMemory combines
 * such opens with an SQLite backup, while MoveAside works on file names alone.
 */
#include "platform/preferences/database_file.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <system_error>
#include <vector>

namespace rw::preferences {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTableName = "preferences";
// CheckOrCreateSchema compares this text character by character with the one SQLite keeps in the
// file, so even a changed space makes existing files count as damaged. In a STRICT table an ANY
// column stores a value with the type it was given: the text "1" stays text.
constexpr std::string_view kCreateTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL "
    "CHECK (typeof(value) IN ('integer', 'real', 'text'))) STRICT, WITHOUT ROWID";
// CreateSchema writes this number into new files and CheckOrCreateSchema demands it. Raising it
// without a migration step makes existing files count as damaged.
constexpr std::int64_t kSchemaVersion = 1;
// Long enough to ride out a checkpoint by a second copy of the game, short enough that a
// stuck lock shows up as an error instead of a frozen game.
constexpr int kBusyTimeoutMilliseconds = 2000;

OpenedDatabase Failure(sqlite3* database, int code, const std::string& what) {
  // Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff gives 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  const std::string message = sqlite::ErrorMessage(database, code);
  // Damage is damage wherever it shows; for other failures the step that failed helps.
  if (damaged) return {nullptr, OpenOutcome::kDamaged, message};
  return {nullptr, OpenOutcome::kUnusable, what + ": " + message};
}

// For damage seen in what the file holds, where SQLite itself reported no error code.
OpenedDatabase Damaged(std::string reason) {
  return {nullptr, OpenOutcome::kDamaged, std::move(reason)};
}

/// Runs a statement and collects the first column of each row as text.
int QueryTexts(sqlite3* database, std::string_view sql, std::vector<std::string>& rows) {
  sqlite::Statement statement(database, sql);
  if (!statement.valid()) return sqlite3_errcode(database);
  sqlite::Use use(statement);
  int code;
  while ((code = statement.Step()) == SQLITE_ROW) rows.push_back(statement.ColumnText(0));
  // The normal end of the rows becomes SQLITE_OK, so callers test for one value. After an error,
  // `rows` may hold the rows read before it.
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

OpenedDatabase CheckPages(sqlite3* database) {
  std::vector<std::string> problems;
  if (int code = QueryTexts(database, "PRAGMA integrity_check", problems); code != SQLITE_OK) {
    return Failure(database, code, "checking its pages failed");
  }
  // A sound database answers with the single row "ok"; otherwise each row names a problem, and the
  // first one is enough for the log line.
  if (problems.size() != 1 || problems[0] != "ok") {
    return Damaged("the page check found: " + (problems.empty() ? "nothing" : problems[0]));
  }
  return {nullptr, OpenOutcome::kReady, {}};
}

OpenedDatabase CreateSchema(sqlite3* database) {
  // Table and version number are committed as one transaction, so a process killed halfway leaves
  // an empty database with version 0, which the next open treats as new.
  const std::string script = "BEGIN IMMEDIATE; " + std::string(kCreateTable) +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                             "; COMMIT";
  if (int code = sqlite::Execute(database, script.c_str()); code != SQLITE_OK) {
    // Built before the rollback, because the next call on the connection replaces its error
    // message.
    OpenedDatabase failure = Failure(database, code, "creating its table failed");
    sqlite::Execute(database, "ROLLBACK");
    return failure;
  }
  return {nullptr, OpenOutcome::kReady, {}};
}

/// A new database gets the table when `mayCreate`; an existing one must hold exactly that
/// table.
OpenedDatabase CheckOrCreateSchema(sqlite3* database, bool mayCreate) {
  sqlite::Statement objects(database, "SELECT type, name, sql FROM sqlite_schema");
  if (!objects.valid()) {
    return Failure(database, sqlite3_errcode(database), "reading its schema failed");
  }
  std::vector<std::string> descriptions;
  bool expectedTable = false;
  {
    sqlite::Use use(objects);
    int code;
    while ((code = objects.Step()) == SQLITE_ROW) {
      descriptions.push_back(objects.ColumnText(0) + " " + objects.ColumnText(1));
      // Overwritten on each row, so it describes the last object; it counts only together with the
      // test below that there is exactly one.
      expectedTable = objects.ColumnText(0) == "table" && objects.ColumnText(1) == kTableName &&
                      objects.ColumnText(2) == kCreateTable;
    }
    if (code != SQLITE_DONE) return Failure(database, code, "reading its schema failed");
  }
  std::vector<std::string> version;
  if (int code = QueryTexts(database, "PRAGMA user_version", version); code != SQLITE_OK) {
    return Failure(database, code, "reading its schema version failed");
  }
  const bool versionMatches = !version.empty() && version[0] == std::to_string(kSchemaVersion);

  // No objects and version 0 is what a new or zero-length file shows. An empty database with
  // another version falls through and is reported as damaged.
  if (descriptions.empty() && (version.empty() || version[0] == "0")) {
    if (!mayCreate) return {nullptr, OpenOutcome::kUnusable, "it holds no saved values"};
    return CreateSchema(database);
  }
  // WITHOUT ROWID stores the primary key in the table itself and lists no automatic index, so the
  // expected schema is a single row.
  if (descriptions.size() == 1 && expectedTable && versionMatches) {
    return {nullptr, OpenOutcome::kReady, {}};
  }
  std::string found;
  for (const std::string& description : descriptions) {
    found += (found.empty() ? "" : ", ") + description;
  }
  return Damaged("it holds tables of another layout: " + (found.empty() ? "no tables" : found) +
                 ", schema version " + (version.empty() ? "unknown" : version[0]));
}

enum class Access { kWriteFile, kReadFile, kReadUnchangingFile, kMemory };

int OpenFlags(Access access) {
  switch (access) {
    case Access::kReadFile:
      return SQLITE_OPEN_READONLY;
    case Access::kReadUnchangingFile:
      return SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    case Access::kWriteFile:
    case Access::kMemory:
      break;
  }
  return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
}

/// `file:` URI of a path, for opening with URI parameters.
std::string FileUri(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  std::error_code error;
  const fs::path absolute = fs::absolute(file, error);
  // The bytes are unsigned so that those above 127 give valid table indexes. A space (0x20)
  // becomes %20, and a question mark becomes %3F, so it cannot start the URI parameters early.
  for (unsigned char c : (error ? file : absolute).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return uri;
}

OpenedDatabase Open(const std::string& location, Access access) {
  sqlite3* raw = nullptr;
  const bool readOnly = access == Access::kReadFile || access == Access::kReadUnchangingFile;
  const int openCode = sqlite3_open_v2(location.c_str(), &raw, OpenFlags(access), nullptr);
  // SQLite usually hands back a connection even when opening fails; it has to be closed too, and
  // its message is read first.
  sqlite::Database database(raw);
  if (openCode != SQLITE_OK) return Failure(database.get(), openCode, "opening failed");
  sqlite3_extended_result_codes(database.get(), 1);
  // SQLite may fall back to a read-only connection and still report success, so write access has
  // to be asked for separately.
  if (!readOnly && sqlite3_db_readonly(database.get(), "main") == 1) {
    return {nullptr, OpenOutcome::kUnusable, "the file is read-only"};
  }
  sqlite3_busy_timeout(database.get(), kBusyTimeoutMilliseconds);

  // Checked before anything is changed, so a damaged file is moved aside as it was found.
  if (OpenedDatabase pages = CheckPages(database.get()); pages.outcome != OpenOutcome::kReady) {
    return pages;
  }
  if (OpenedDatabase schema = CheckOrCreateSchema(database.get(), !readOnly);
      schema.outcome != OpenOutcome::kReady) {
    return schema;
  }
  if (access == Access::kWriteFile) {
    std::vector<std::string> mode;
    if (int code = QueryTexts(database.get(), "PRAGMA journal_mode = WAL", mode);
        code != SQLITE_OK) {
      return Failure(database.get(), code, "switching to a write-ahead journal failed");
    }
    if (mode.empty() || mode[0] != "wal") {
      return {nullptr, OpenOutcome::kUnusable, "it cannot use a write-ahead journal here"};
    }
    // FULL syncs the journal on every commit, so a write that returned survives power loss.
    if (int code = sqlite::Execute(database.get(), "PRAGMA synchronous = FULL");
        code != SQLITE_OK) {
      return Failure(database.get(), code, "setting up failed");
    }
  }
  return {std::move(database), OpenOutcome::kReady, {}};
}

// Gives 16 characters without colons or spaces. Two calls within one second return the same text,
// which is why MoveAside adds a counter.
std::string UtcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

OpenedDatabase OpenDatabaseFile(const fs::path& file) {
  return Open(file.string(), Access::kWriteFile);
}

OpenedDatabase OpenDatabaseInMemory() {
  return Open(":memory:", Access::kMemory);
}

OpenedDatabase CopyIntoMemory(const fs::path& file) {
  OpenedDatabase source = Open(file.string(), Access::kReadFile);
  // A journal index that cannot be created (a read-only directory) stops a plain read; the
  // file is then read as it lies, without the journal of a run that crashed.
  if (source.outcome == OpenOutcome::kUnusable) {
    source = Open(FileUri(file) + "?immutable=1", Access::kReadUnchangingFile);
  }
  if (source.outcome != OpenOutcome::kReady) return source;
  OpenedDatabase copy = OpenDatabaseInMemory();
  if (copy.outcome != OpenOutcome::kReady) return copy;
  sqlite3* destination = copy.database.get();
  sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source.database.get(), "main");
  if (backup == nullptr)
    return Failure(destination, sqlite3_errcode(destination), "copying failed");
  // Minus one copies all pages in a single step, replacing the empty schema of the new database.
  // The backup is finished before either code is tested, so it is released on failure too.
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE) return Failure(source.database.get(), stepped, "copying failed");
  if (finished != SQLITE_OK) return Failure(destination, finished, "copying failed");
  return copy;
}

MovedAside MoveAside(const fs::path& file) {
  const std::string stem = file.string() + ".damaged-" + UtcTimestamp();
  fs::path destination = stem;
  std::error_code error;
  // Tries the plain name, then "-1", "-2" and so on. A leftover "-wal" also rules a name out,
  // since a rename would replace it.
  for (int copy = 1;
       fs::exists(destination, error) || fs::exists(destination.string() + "-wal", error); ++copy) {
    destination = stem + "-" + std::to_string(copy);
  }
  fs::rename(file, destination, error);
  if (error) return {{}, error.message()};
  // The journals belong to the damaged file: left behind, they would be replayed into the
  // new one.
  for (const char* journal : {"-wal", "-shm", "-journal"}) {
    const fs::path from = file.string() + journal;
    if (!fs::exists(from, error)) continue;
    fs::rename(from, destination.string() + journal, error);
    // The main file has already moved here, so both fields are set; a caller must look at `error`,
    // not only at `destination`.
    if (error) return {destination, "moving " + from.string() + " failed: " + error.message()};
  }
  return {destination, {}};
}

}  // namespace rw::preferences
