#pragma once

#include "commands/logging/log_records.hpp"
#include "db/database.hpp"
#include "util/result.hpp"

namespace korvane::logging {

// Columns id, name, start_time, end_time (integer or NULL), connection_info, cnt. The count keeps its low
// 32 bits.
Result<LogSession> log_session_from_row(const db::Statement& row);

// Columns timestamp, address, fc, raw_value, interpreted_value (real or integer), label. Address, fc and raw
// value keep the low 16, 8 and 16 bits of the stored integer, unchecked.
Result<LogDataPoint> log_data_from_row(const db::Statement& row);

}  // namespace korvane::logging
