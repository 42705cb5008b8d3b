#include "commands/logging/log_export.hpp"

#include <string_view>
#include <vector>

#include "commands/logging/log_export_text.hpp"
#include "commands/logging/log_pages.hpp"
#include "commands/logging/log_rows.hpp"
#include "commands/logging/replace_file.hpp"
#include "db/db_error.hpp"
#include "db/rows.hpp"

namespace korvane::logging {
namespace {

constexpr std::string_view kSelectSessionData =
    "SELECT timestamp, address, fc, raw_value, interpreted_value, label FROM log_data WHERE session_id = ?1 "
    "ORDER BY timestamp ASC";

Result<std::vector<LogDataPoint>> read_session_data(const std::string& session_id,
                                                    db::DbStateLock& db_state) {
  return look_back_at_logs(db_state, [&](db::Database& db) -> Result<std::vector<LogDataPoint>> {
    auto statement = db.prepare(kSelectSessionData);
    if (!statement) return Err(db::db_error(statement.error()));
    auto bound = statement->bind(1, session_id);
    if (!bound) return Err(db::db_error(bound.error()));
    return db::collect_readable_rows(*statement, log_data_from_row);
  });
}

}  // namespace

Status<> export_log(const std::string& session_id, const std::string& format,
                    const std::filesystem::path& path, db::DbStateLock& db_state) {
  auto points = read_session_data(session_id, db_state);
  if (!points) return Err(points.take_error());
  std::string text;
  if (format == "csv") {
    text = log_csv_text(*points);
  } else if (format == "json") {
    text = log_json_text(*points);
  } else {
    return Err("Unknown format: " + format);
  }
  auto written = replace_file(path, text);
  if (!written) return Err("Write error: " + written.error());
  return ok();
}

}  // namespace korvane::logging
