#pragma once

// The read side of the logging tables: listing sessions, querying their values, deleting a session.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/logging/log_records.hpp"
#include "db/db_state.hpp"
#include "json/value.hpp"
#include "util/result.hpp"

namespace korvane::logging {

// The row limit of get_log_data when none is given.
inline constexpr std::uint32_t kDefaultLogDataLimit = 10000;

// Every session, newest start time first, with its number of stored values.
Result<std::vector<LogSession>> list_log_sessions(db::DbStateLock& db_state);

// The session's values with start_time <= timestamp <= end_time (either bound optional), oldest first, at
// most `limit` (10000 when none): their array as written JSON text (json::written_json), written while the
// rows are read, for a long history would cost some two kilobytes a row as a value.
Result<json::Json> get_log_data(const std::string& session_id, std::optional<std::int64_t> start_time,
                                std::optional<std::int64_t> end_time, std::optional<std::uint32_t> limit,
                                db::DbStateLock& db_state);

// Deletes the session's values, then its row; two statements without a transaction. Does not stop a running
// session.
Status<> delete_log_session(const std::string& session_id, db::DbStateLock& db_state);

}  // namespace korvane::logging
