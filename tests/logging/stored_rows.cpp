/*
 * Writes session and value rows with SQL under the backend's own database lock, so that tests can
 * have a history without polling a device.
 */
#include "stored_rows.hpp"

#include <gtest/gtest.h>

#include "db/db_state.hpp"
#include "db/run_statement.hpp"

namespace korvane::testing {
namespace {

// Takes the lock for one statement and binds the parameters in order from ?1. ASSERT_TRUE returns
// from this function only: after a failure the caller still goes on to its next statement.
template <typename... Params>
void run(Backend& backend, const std::string& sql, const Params&... params) {
  auto db = backend.app().state<db::DbStateLock>()->lock();
  auto done = db::run_statement(db->db, sql, params...);
  ASSERT_TRUE(done.ok()) << sql << ": " << done.error();
}

}  // namespace

void insert_session(Backend& backend, const std::string& id, const std::string& name, std::int64_t start_time,
                    std::optional<std::int64_t> end_time, const std::string& connection_info) {
  run(backend,
      "INSERT INTO log_sessions (id, name, start_time, end_time, connection_info) VALUES (?1, ?2, ?3, ?4, "
      "?5)",
      id, name, start_time, end_time, connection_info);
}

void insert_value(Backend& backend, const std::string& session_id, std::int64_t timestamp,
                  std::int64_t address, double interpreted_value, const std::string& label) {
  run(backend,
      "INSERT INTO log_data (session_id, timestamp, address, fc, raw_value, interpreted_value, label) "
      "VALUES (?1, ?2, ?3, 3, 17254, ?4, ?5)",
      session_id, timestamp, address, interpreted_value, label);
}

void insert_long_session(Backend& backend, const std::string& session_id, std::int64_t rows) {
  insert_session(backend, session_id, "Week", 0);
  // With three rows, n yields 1, 2 and 3, since 3 < 3 ends the recursion. Zero rows would still
  // insert one, because the first SELECT has no condition.
  run(backend,
      "INSERT INTO log_data (session_id, timestamp, address, fc, raw_value, interpreted_value, label) "
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) "
      "SELECT ?1, i, i % 10, 3, 17254, 230.5, 'V' FROM n",
      session_id, rows);
  // Pages still cached here would count in a test's first heap reading, and their later release
  // could hide growth.
  run(backend, "PRAGMA shrink_memory");
}

void execute_sql(Backend& backend, const std::string& sql) {
  run(backend, sql);
}

}  // namespace korvane::testing
