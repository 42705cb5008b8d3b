#pragma once

// Starting and stopping logging sessions.

#include <cstdint>
#include <string>
#include <vector>

#include "commands/connection/app_state.hpp"
#include "commands/logging/logging_state.hpp"
#include "commands/logging/register_config.hpp"
#include "db/db_state.hpp"
#include "platform/app.hpp"
#include "util/result.hpp"

namespace korvane::logging {

// "TCP {ip}:{port}", "RTU {port} @ {baud}" or "ASCII {port} @ {baud}".
std::string summarize_connection(const connection::ModbusConnection& link);

// Stores the session's row, registers its stop flag and starts its logging task; answers the new session id.
// "Connection not found" when the connection is not open, "DB error: {}" when the row cannot be stored.
Result<std::string> start_logging(platform::App& app, const std::string& connection_id,
                                  std::vector<RegisterConfig> registers, std::uint32_t interval_ms,
                                  const std::string& session_name, connection::AppState& app_state,
                                  db::DbStateLock& db_state, LoggingStateLock& log_state);

// Raises the session's stop flag without waiting for its task; an id that is not running changes nothing.
void stop_logging(const std::string& session_id, LoggingStateLock& log_state);

}  // namespace korvane::logging
