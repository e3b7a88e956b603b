/*
 * Wraps prepared SQLite statements so that one can be run many times. A caller binds parameters,
 * calls Step and reads columns while it reports a row; a Use object held around that run makes the
 * statement ready for the next one when it is destroyed. Result codes are returned unchanged, and
 * ErrorMessage turns them into text.
 */
#include "platform/preferences/sqlite.h"

namespace rw::sqlite {

Statement::Statement(sqlite3* database, std::string_view sql) {
  sqlite3_stmt* prepared = nullptr;
  // On failure SQLite leaves the pointer null, which is what valid() tests. Only the first
  // statement in the text is compiled, as no tail pointer is passed.
  sqlite3_prepare_v3(database, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                     &prepared, nullptr);
  statement_.reset(prepared);
}

void Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view may die before Step.
  sqlite3_bind_text64(statement_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                      SQLITE_UTF8);
}

void Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_.get(), index, value);
}

void Statement::Bind(int index, double value) {
  sqlite3_bind_double(statement_.get(), index, value);
}

int Statement::Step() {
  return sqlite3_step(statement_.get());
}

int Statement::ColumnType(int column) const {
  return sqlite3_column_type(statement_.get(), column);
}

std::int64_t Statement::ColumnInt(int column) const {
  return sqlite3_column_int64(statement_.get(), column);
}

double Statement::ColumnDouble(int column) const {
  return sqlite3_column_double(statement_.get(), column);
}

std::string Statement::ColumnText(int column) const {
  const auto* text = sqlite3_column_text(statement_.get(), column);
  // Asked for after the text, since fetching text can convert the value and change its byte count.
  const int size = sqlite3_column_bytes(statement_.get(), column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

Use::~Use() {
  // A reset alone keeps the bound values, so they are cleared separately.
  sqlite3_reset(statement_.statement_.get());
  sqlite3_clear_bindings(statement_.statement_.get());
}

int Execute(sqlite3* database, const char* sql) {
  return sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
}

std::string ErrorMessage(sqlite3* database, int code) {
  if (database != nullptr && sqlite3_errcode(database) != SQLITE_OK) {
    return sqlite3_errmsg(database);
  }
  return sqlite3_errstr(code);
}

}  // namespace rw::sqlite
