#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace korvane::db {

// The text of a single-row query that found no row.
inline constexpr std::string_view kNoRows = "Query returned no rows";

class Statement;

// One SQLite connection; closed when destroyed. Not safe for concurrent use: callers serialise access.
class Database {
 public:
  // Opens with SQLITE_OPEN_* flags, extended result codes on and the given busy time-out.
  static Result<Database> open(const std::filesystem::path& path, int flags,
                               std::chrono::milliseconds busy_timeout);

  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // Runs the statements one after the other in autocommit mode, stopping at the first that fails.
  Status<> execute_batch(const std::string& sql);
  Result<Statement> prepare(std::string_view sql);
  // Prepares, binds nothing, and runs a statement that returns no rows; gives the number of changed rows.
  Result<std::int64_t> execute(std::string_view sql);
  std::int64_t changes() const;
  // Once the page cache holds more than `limit` bytes, hands back all its pages that no statement is using.
  void trim_cache(std::int64_t limit);

  std::string last_error() const;
  sqlite3* handle() const { return db_; }

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

// A prepared statement. Parameter indexes start at 1, column indexes at 0.
class Statement {
 public:
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Status<> bind(int index, std::string_view text);
  Status<> bind(int index, std::int64_t number);
  Status<> bind(int index, double number);
  Status<> bind_null(int index);
  template <typename T>
  Status<> bind(int index, const std::optional<T>& value) {
    if (!value) return bind_null(index);
    return bind(index, *value);
  }

  // Steps to the next row: true while a row is there, false when done.
  Result<bool> step();
  // Steps until done, for statements that return no rows.
  Status<> run();

  // Typed column reads; a value of another storage class is "Invalid column type {} at index: {}, name: {}",
  // and a text must be valid UTF-8.
  Result<std::string> text(int column) const;
  // The same text without a copy; it stays valid until the statement steps on.
  Result<std::string_view> text_view(int column) const;
  Result<std::int64_t> integer(int column) const;
  // A REAL or an INTEGER value.
  Result<double> real(int column) const;
  // As above, NULL read as none.
  Result<std::optional<std::string>> optional_text(int column) const;
  Result<std::optional<std::int64_t>> optional_integer(int column) const;

 private:
  friend class Database;
  Statement(sqlite3_stmt* stmt, sqlite3* db) : stmt_(stmt), db_(db) {}
  Status<> check_bind(int code) const;
  std::string invalid_column_type(int column) const;

  sqlite3_stmt* stmt_ = nullptr;
  sqlite3* db_ = nullptr;
};

}  // namespace korvane::db
