#include "commands/logging/log_rows.hpp"

#include <string>
#include <tuple>
#include <utility>

namespace korvane::logging {
namespace {

// The columns of one row, or the first column that did not read.
template <typename... T>
Result<std::tuple<T...>> all_columns(Result<T>... columns) {
  const std::string* failure = nullptr;
  ((failure = (failure != nullptr || columns.ok()) ? failure : &columns.error()), ...);
  if (failure != nullptr) return Err(*failure);
  return std::tuple<T...>(std::move(*columns)...);
}

}  // namespace

Result<LogSession> log_session_from_row(const db::Statement& row) {
  auto columns = all_columns(row.text(0), row.text(1), row.integer(2), row.optional_integer(3), row.text(4),
                             row.integer(5));
  if (!columns) return Err(columns.take_error());
  auto& [id, name, start_time, end_time, connection_info, count] = *columns;
  return LogSession{std::move(id),
                    std::move(name),
                    start_time,
                    end_time,
                    static_cast<std::uint32_t>(count),
                    std::move(connection_info)};
}

Result<LogDataPoint> log_data_from_row(const db::Statement& row) {
  auto columns =
      all_columns(row.integer(0), row.integer(1), row.integer(2), row.integer(3), row.real(4), row.text(5));
  if (!columns) return Err(columns.take_error());
  auto& [timestamp, address, fc, raw_value, interpreted_value, label] = *columns;
  return LogDataPoint{timestamp,
                      static_cast<std::uint16_t>(address),
                      static_cast<std::uint8_t>(fc),
                      static_cast<std::uint16_t>(raw_value),
                      interpreted_value,
                      std::move(label)};
}

}  // namespace korvane::logging
