#include "commands/logging/logging_sessions.hpp"

#include <utility>

#include "commands/connection/registry.hpp"
#include "commands/logging/logging_task.hpp"
#include "commands/logging/now_millis.hpp"
#include "db/db_error.hpp"
#include "db/run_statement.hpp"
#include "platform/runtime.hpp"
#include "util/new_id.hpp"

namespace korvane::logging {

std::string summarize_connection(const connection::ModbusConnection& link) {
  switch (link.kind) {
    case connection::ConnectionKind::tcp:
      return "TCP " + link.tcp_ip + ":" + std::to_string(link.tcp_port);
    case connection::ConnectionKind::rtu:
      return "RTU " + link.rtu_port + " @ " + std::to_string(link.rtu_baud);
    case connection::ConnectionKind::ascii:
      break;
  }
  return "ASCII " + link.rtu_port + " @ " + std::to_string(link.rtu_baud);
}

Result<std::string> start_logging(platform::App& app, const std::string& connection_id,
                                  std::vector<RegisterConfig> registers, std::uint32_t interval_ms,
                                  const std::string& session_name, connection::AppState& app_state,
                                  db::DbStateLock& db_state, LoggingStateLock& log_state) {
  std::string session_id = new_id();
  auto connection_info = connection::with_connection(
      app_state, connection_id,
      [](connection::ModbusConnection& link) -> Result<std::string> { return summarize_connection(link); });
  if (!connection_info) return Err(connection_info.take_error());
  const std::int64_t start_time = now_millis();
  {
    auto db = db_state.lock();
    auto stored = db::run_statement(
        db->db, "INSERT INTO log_sessions (id, name, start_time, connection_info) VALUES (?1, ?2, ?3, ?4)",
        session_id, session_name, start_time, *connection_info);
    if (!stored) return Err(db::db_error(stored.error()));
  }
  auto stop_flag = new_stop_flag();
  log_state.lock()->sessions.emplace(session_id, stop_flag);
  platform::spawn(
      [&app, settings = LoggingTaskSettings{session_id, connection_id, std::move(registers), interval_ms,
                                            std::move(stop_flag)}] { logging_task(app, settings); });
  return session_id;
}

void stop_logging(const std::string& session_id, LoggingStateLock& log_state) {
  auto state = log_state.lock();
  auto found = state->sessions.find(session_id);
  if (found == state->sessions.end()) return;
  found->second->store(true);
  state->sessions.erase(found);
}

}  // namespace korvane::logging
