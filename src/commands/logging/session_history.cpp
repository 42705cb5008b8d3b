#include "commands/logging/session_history.hpp"

#include <utility>

#include "commands/logging/log_pages.hpp"
#include "commands/logging/log_rows.hpp"
#include "db/db_error.hpp"
#include "db/rows.hpp"
#include "db/run_statement.hpp"
#include "json/record_writer.hpp"

namespace korvane::logging {
namespace {

constexpr std::string_view kListSessions =
    "SELECT s.id, s.name, s.start_time, s.end_time, s.connection_info,\n"
    "             (SELECT COUNT(*) FROM log_data WHERE session_id = s.id) as cnt\n"
    "             FROM log_sessions s ORDER BY s.start_time DESC";

constexpr std::string_view kSelectLogData =
    "SELECT timestamp, address, fc, raw_value, interpreted_value, label FROM log_data WHERE session_id = ?1";

}  // namespace

Result<std::vector<LogSession>> list_log_sessions(db::DbStateLock& db_state) {
  return look_back_at_logs(db_state, [](db::Database& db) -> Result<std::vector<LogSession>> {
    auto statement = db.prepare(kListSessions);
    if (!statement) return Err(db::db_error(statement.error()));
    return db::collect_readable_rows(*statement, log_session_from_row);
  });
}

Result<json::Json> get_log_data(const std::string& session_id, std::optional<std::int64_t> start_time,
                                std::optional<std::int64_t> end_time, std::optional<std::uint32_t> limit,
                                db::DbStateLock& db_state) {
  std::string sql(kSelectLogData);
  std::vector<std::int64_t> bounds;
  for (const auto& [bound, comparison] :
       {std::pair{start_time, " AND timestamp >= ?"}, std::pair{end_time, " AND timestamp <= ?"}}) {
    if (!bound) continue;
    bounds.push_back(*bound);
    sql += comparison + std::to_string(bounds.size() + 1);
  }
  // Written into the text, never bound.
  sql += " ORDER BY timestamp ASC LIMIT " + std::to_string(limit.value_or(kDefaultLogDataLimit));

  return look_back_at_logs(db_state, [&](db::Database& db) -> Result<json::Json> {
    auto statement = db.prepare(sql);
    if (!statement) return Err(db::db_error(statement.error()));
    auto bound = statement->bind(1, session_id);
    for (std::size_t i = 0; bound && i < bounds.size(); ++i)
      bound = statement->bind(static_cast<int>(i + 2), bounds[i]);
    if (!bound) return Err(db::db_error(bound.error()));
    json::Writer writer(json::Layout::compact, json::InvalidUtf8::replace);
    writer.begin_array();
    db::for_each_readable_row(*statement, log_data_from_row,
                              [&](const LogDataPoint& point) { json::write_value(writer, point); });
    writer.end_array();
    return json::written_json(writer.take());
  });
}

Status<> delete_log_session(const std::string& session_id, db::DbStateLock& db_state) {
  return look_back_at_logs(db_state, [&](db::Database& db) -> Status<> {
    for (std::string_view sql :
         {"DELETE FROM log_data WHERE session_id = ?1", "DELETE FROM log_sessions WHERE id = ?1"}) {
      auto done = db::run_statement(db, sql, session_id);
      if (!done) return Err(db::db_error(done.error()));
    }
    return ok();
  });
}

}  // namespace korvane::logging
