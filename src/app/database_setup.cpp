/*
 * Opens the SQLite file diagnostics.db in the app's data directory and creates whichever tables
 * are absent. init_database comes first, because it yields the connection that
 * init_templates_table then works on. A failing step returns its error text behind a prefix that
 * names the step, and the caller decides whether to go on. The statements are repeatable, so
 * running both functions at every start leaves existing tables and rows alone.
 */
#include <sqlite3.h>

#include <system_error>

#include "app/lib.hpp"

namespace korvane::app {
namespace {

// NOMUTEX switches off SQLite's own locking of the connection, so callers must keep two threads
// from using it at the same time.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
constexpr std::chrono::milliseconds kBusyTimeout{5000};
// Room for every page of a large template library, so that listing it reads the file once and sorts in
// memory (the sort may use as much as the cache); a cap, not memory taken up front.
const std::string kCacheSize = "PRAGMA cache_size = -32768";

// IF NOT EXISTS looks at the name only: a column added to this text does not reach a database that
// already has the table. No foreign key ties log_data to log_sessions, so deleting a session
// leaves its rows behind unless they are deleted too.
const std::string kSchema =
    "CREATE TABLE IF NOT EXISTS log_sessions (id TEXT PRIMARY KEY, name TEXT NOT NULL, "
    "start_time INTEGER NOT NULL, end_time INTEGER, connection_info TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS log_data (session_id TEXT NOT NULL, timestamp INTEGER NOT NULL, "
    "address INTEGER NOT NULL, fc INTEGER NOT NULL, raw_value INTEGER NOT NULL, "
    "interpreted_value REAL NOT NULL, label TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS idx_log_data_session ON log_data(session_id);"
    "CREATE INDEX IF NOT EXISTS idx_log_data_ts ON log_data(session_id, timestamp);"
    "CREATE TABLE IF NOT EXISTS profiles (id TEXT PRIMARY KEY, name TEXT NOT NULL, conn_type TEXT NOT NULL, "
    "tcp_ip TEXT, tcp_port INTEGER, rtu_port TEXT, rtu_baud INTEGER, rtu_parity TEXT, rtu_stop_bits INTEGER, "
    "slave_id INTEGER NOT NULL, registers TEXT NOT NULL);";

// The defaults fill in whatever an INSERT leaves out; an omitted registers or tags column reads
// back as the text '[]', not as NULL.
const std::string kTemplatesTable =
    "CREATE TABLE IF NOT EXISTS device_templates (id TEXT PRIMARY KEY, manufacturer TEXT NOT NULL, "
    "model TEXT NOT NULL, description TEXT NOT NULL DEFAULT '', category TEXT NOT NULL DEFAULT '', "
    "protocol TEXT NOT NULL DEFAULT 'rtu', default_baud INTEGER NOT NULL DEFAULT 9600, "
    "default_parity TEXT NOT NULL DEFAULT 'N', default_slave_id INTEGER NOT NULL DEFAULT 1, "
    "registers TEXT NOT NULL DEFAULT '[]', tags TEXT NOT NULL DEFAULT '[]', source TEXT NOT NULL DEFAULT "
    "'user', "
    "version TEXT NOT NULL DEFAULT '1.0');";

}  // namespace

Result<db::Database> init_database(const platform::App& app) {
  auto folder = app.app_data_dir();
  if (!folder) return Err("Failed to get app data dir: " + folder.error());
  std::error_code error;
  // Missing parent directories are created too. An existing directory makes the call return false
  // without an error, which is why the error code is tested and not the return value.
  std::filesystem::create_directories(*folder, error);
  if (error) return Err("Failed to create app dir: " + error.message());
  auto db = db::Database::open(*folder / "diagnostics.db", kOpenFlags, kBusyTimeout);
  if (!db) return Err("Failed to open database: " + db.error());
  // Only speed depends on it.
  (void)db->execute_batch(kCacheSize);
  auto schema = db->execute_batch(kSchema);
  if (!schema) return Err("Failed to create tables: " + schema.error());
  return db;
}

Status<> init_templates_table(db::Database& db) {
  auto created = db.execute_batch(kTemplatesTable);
  if (!created) return Err("DB error: " + created.error());
  return ok();
}

}  // namespace korvane::app
