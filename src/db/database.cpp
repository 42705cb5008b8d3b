/*
 * Wraps a SQLite connection and its prepared statements in move-only owners that release their
 * handles when destroyed. A Database opens the file and prepares SQL; the Statement it gives is
 * bound, stepped, and then read column by column on the current row. SQLite result codes become
 * error text taken from the connection straight after the failing call. The column reads check the
 * stored type first, so SQLite's own silent conversions do not take place.
 */
#include "db/database.hpp"

#include <sqlite3.h>

#include <glib.h>

#include <cstdint>
#include <string_view>
#include <utility>

#include "util/utf8.hpp"

namespace korvane::db {
namespace {

// The words that invalid_column_type puts in its message; SQLite has five storage classes, so the
// default case is the blob.
const char* storage_class_name(int type) {
  switch (type) {
    case SQLITE_NULL:
      return "Null";
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    default:
      return "Blob";
  }
}

}  // namespace

Result<Database> Database::open(const std::filesystem::path& path, int flags,
                                std::chrono::milliseconds busy_timeout) {
  const std::string& name = path.native();
  // SQLite expects the file name in UTF-8, while a native path may hold any bytes.
  if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) {
    return Err("the path is not valid UTF-8: " + name);
  }
  sqlite3* handle = nullptr;
  int code = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
  if (code != SQLITE_OK) {
    // SQLite leaves the handle null when it could not allocate one, and then only the code can be
    // described. The message is copied before the close, because its text belongs to the handle.
    // Closing a null handle does nothing.
    std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    sqlite3_close(handle);
    return Err(std::move(message));
  }
  // From here on `db` owns the handle, so the error return below closes it.
  Database db(handle);
  sqlite3_extended_result_codes(handle, 1);
  if (sqlite3_busy_timeout(handle, static_cast<int>(busy_timeout.count())) != SQLITE_OK) {
    return Err(db.last_error());
  }
  return db;
}

// The source is left with a null handle, which its destructor closes without effect.
Database::Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
  // A self-move would otherwise close the connection and then keep the pointer to it.
  if (this != &other) {
    sqlite3_close_v2(db_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

Database::~Database() {
  // With statements still open, close_v2 puts off the real close until the last of them is
  // finalised, so a Statement may be destroyed after its Database.
  sqlite3_close_v2(db_);
}

std::string Database::last_error() const {
  // Copied at once, since the next call on the connection may overwrite SQLite's buffer.
  return sqlite3_errmsg(db_);
}

std::int64_t Database::changes() const {
  // Counts the rows of the latest finished INSERT, UPDATE or DELETE on this connection; other
  // kinds of statement leave the number as it was.
  return sqlite3_changes64(db_);
}

void Database::trim_cache(std::int64_t limit) {
  int used = 0;
  int highest = 0;
  // Trimming is only a saving of memory, so a failed status query just skips it. `highest` is
  // there because the call demands it.
  if (sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) != SQLITE_OK) return;
  if (used > limit) (void)sqlite3_db_release_memory(db_);
}

Status<> Database::execute_batch(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // SQLite allocates this message and may leave it null; it must go back through sqlite3_free,
    // which accepts null.
    std::string text = message ? message : last_error();
    sqlite3_free(message);
    return Err(std::move(text));
  }
  return ok();
}

Result<Statement> Database::prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The length is passed because a string_view need not end in a zero byte. Only the first
  // statement of the text is compiled, as the null tail pointer drops the rest.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Err(last_error());
  }
  return Statement(stmt, db_);
}

Result<std::int64_t> Database::execute(std::string_view sql) {
  auto statement = prepare(sql);
  if (!statement) return Err(statement.take_error());
  auto done = statement->run();
  if (!done) return Err(done.take_error());
  return changes();
}

Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), db_(std::exchange(other.db_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  // Without this check a self-move would finalise the statement and keep its dangling pointer.
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Status<> Statement::check_bind(int code) const {
  if (code != SQLITE_OK) return Err(std::string(sqlite3_errmsg(db_)));
  return ok();
}

// SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's string may go away
// before the statement runs.
Status<> Statement::bind(int index, std::string_view text) {
  return check_bind(
      sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

Status<> Statement::bind(int index, std::int64_t number) {
  return check_bind(sqlite3_bind_int64(stmt_, index, number));
}

Status<> Statement::bind(int index, double number) {
  return check_bind(sqlite3_bind_double(stmt_, index, number));
}

Status<> Statement::bind_null(int index) {
  return check_bind(sqlite3_bind_null(stmt_, index));
}

// Anything but a row or the end, a busy database included, becomes an error with the connection's
// message.
Result<bool> Statement::step() {
  int code = sqlite3_step(stmt_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  return Err(std::string(sqlite3_errmsg(db_)));
}

// Rows that do turn up are stepped over and dropped.
Status<> Statement::run() {
  while (true) {
    auto row = step();
    if (!row) return Err(row.take_error());
    if (!*row) return ok();
  }
}

// A NULL in an id column at position 0 gives "Invalid column type Null at index: 0, name: id".
std::string Statement::invalid_column_type(int column) const {
  const char* name = sqlite3_column_name(stmt_, column);
  return std::string("Invalid column type ") + storage_class_name(sqlite3_column_type(stmt_, column)) +
         " at index: " + std::to_string(column) + ", name: " + (name ? name : "");
}

Result<std::string> Statement::text(int column) const {
  auto view = text_view(column);
  if (!view) return Err(view.take_error());
  return std::string(*view);
}

Result<std::string_view> Statement::text_view(int column) const {
  // The type is checked before the value is fetched, because sqlite3_column_text would turn an
  // integer 5 into "5" without complaint.
  if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT) return Err(invalid_column_type(column));
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The size is asked for after the text, so that it counts the bytes of the UTF-8 form just
  // fetched.
  auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
  if (!is_utf8({data, size})) {
    const char* name = sqlite3_column_name(stmt_, column);
    return Err("Conversion error from type Text at index: " + std::to_string(column) +
               ", name: " + (name ? name : "") + ": invalid UTF-8");
  }
  return std::string_view(data, size);
}

Result<std::int64_t> Statement::integer(int column) const {
  // Strict on purpose of the type alone: a REAL 3.0 is refused, although SQLite would convert it
  // to 3.
  if (sqlite3_column_type(stmt_, column) != SQLITE_INTEGER) return Err(invalid_column_type(column));
  return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, column));
}

Result<double> Statement::real(int column) const {
  int type = sqlite3_column_type(stmt_, column);
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return Err(invalid_column_type(column));
  // Integers beyond 2^53 in size may be rounded by this conversion.
  if (type == SQLITE_INTEGER) return static_cast<double>(sqlite3_column_int64(stmt_, column));
  return sqlite3_column_double(stmt_, column);
}

Result<std::optional<std::string>> Statement::optional_text(int column) const {
  // NULL has to be caught first, since text() reports it as an invalid column type.
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::optional<std::string>();
  auto value = text(column);
  if (!value) return Err(value.take_error());
  return std::optional<std::string>(std::move(*value));
}

Result<std::optional<std::int64_t>> Statement::optional_integer(int column) const {
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::optional<std::int64_t>();
  auto value = integer(column);
  if (!value) return Err(value.take_error());
  return std::optional<std::int64_t>(*value);
}

}  // namespace korvane::db
