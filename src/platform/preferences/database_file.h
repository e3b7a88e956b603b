#pragma once

// Opening the store's database with its journal settings and schema, and telling a damaged
// file (to be moved aside) from one that merely cannot be used here (read-only, missing
// permissions, I/O errors).

#include <filesystem>
#include <string>

#include "platform/preferences/sqlite.h"

namespace rw::preferences {

enum class OpenOutcome { kReady, kDamaged, kUnusable };

struct OpenedDatabase {
  sqlite::Database database;  ///< set when the outcome is kReady
  OpenOutcome outcome = OpenOutcome::kUnusable;
  std::string reason;  ///< why it is damaged or unusable, for the log line
};

/// Opens the database file, creating it if absent, in WAL mode with full syncing, checks its
/// pages and schema and creates the table in a new file.
OpenedDatabase OpenDatabaseFile(const std::filesystem::path& file);
/// A new, empty database in memory with the same schema.
OpenedDatabase OpenDatabaseInMemory();
/// A database in memory holding a copy of the values in `file`, which is only read; for a
/// store that can be read but not written.
OpenedDatabase CopyIntoMemory(const std::filesystem::path& file);

struct MovedAside {
  std::filesystem::path destination;  ///< where the file went; empty when it stayed
  std::string error;                  ///< empty when the file and its journals all moved
};

/// Renames `file` and its journal files to `<file>.damaged-<UTC time>`, keeping any file
/// already there.
MovedAside MoveAside(const std::filesystem::path& file);

}  // namespace rw::preferences
