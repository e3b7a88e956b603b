#pragma once

// Thin owning wrappers over the SQLite C interface, private to the preference store.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rw::sqlite {

struct CloseDatabase {
  void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

/// A prepared statement, kept for reuse. Parameters are bound by index, from 1.
class Statement {
 public:
  Statement() = default;
  /// Prepares `sql`; check valid() and the database's error message on failure.
  Statement(sqlite3* database, std::string_view sql);

  bool valid() const { return statement_ != nullptr; }

  void Bind(int index, std::string_view text);
  void Bind(int index, std::int64_t value);
  void Bind(int index, double value);

  /// SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();

  int ColumnType(int column) const;
  std::int64_t ColumnInt(int column) const;
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;

 private:
  friend class Use;
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement_;
};

/// One run of a reusable statement: resets it and clears its parameters when the scope ends,
/// so no statement keeps a read snapshot of the database open between calls.
class Use {
 public:
  explicit Use(Statement& statement) : statement_(statement) {}
  ~Use();
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  Statement& statement_;
};

/// Runs statements without parameters or results; returns the SQLite result code.
int Execute(sqlite3* database, const char* sql);

/// The text of the last error on `database`, or of `code` when there is no database.
std::string ErrorMessage(sqlite3* database, int code);

}  // namespace rw::sqlite
