#include "commands/logging/logging_task.hpp"

#include <bit>
#include <chrono>
#include <thread>
#include <utility>

#include "commands/connection/register_access.hpp"
#include "commands/logging/log_pages.hpp"
#include "commands/logging/log_records.hpp"
#include "commands/logging/now_millis.hpp"
#include "db/db_state.hpp"
#include "db/run_statement.hpp"

namespace korvane::logging {
namespace {

constexpr std::string_view kInsertValue =
    "INSERT INTO log_data (session_id, timestamp, address, fc, raw_value, interpreted_value, label) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
constexpr std::string_view kUpdateEndTime = "UPDATE log_sessions SET end_time = ?1 WHERE id = ?2";

// The words of one register, or none when the read failed, gave no word, or the link is gone.
std::optional<std::vector<std::uint16_t>> read_register(platform::App& app, const std::string& connection_id,
                                                        const RegisterConfig& config) {
  auto app_state = app.state<connection::AppState>();
  if (!app_state) return std::nullopt;
  const std::uint16_t count = config.data_type == "Float32" ? 2 : 1;
  auto words =
      connection::read_registers(config.function_code, config.address, count, connection_id, app_state);
  if (!words || words->empty()) return std::nullopt;
  return std::move(*words);
}

// A failed insert is ignored: the value still counts and its event still goes out.
void store_value(platform::App& app, const std::string& session_id, std::int64_t timestamp,
                 const RegisterConfig& config, std::uint16_t raw_value, double value) {
  auto db_state = app.state<db::DbStateLock>();
  if (!db_state) return;
  auto db = db_state->lock();
  (void)db::run_statement(db->db, kInsertValue, session_id, timestamp, std::int64_t{config.address},
                          std::int64_t{config.function_code}, std::int64_t{raw_value}, value, config.label);
  trim_log_pages(db->db);
}

void store_end_time(platform::App& app, const std::string& session_id) {
  const std::int64_t end_time = now_millis();
  auto db_state = app.state<db::DbStateLock>();
  if (!db_state) return;
  auto db = db_state->lock();
  (void)db::run_statement(db->db, kUpdateEndTime, end_time, session_id);
}

}  // namespace

double interpret_value(std::string_view data_type, std::span<const std::uint16_t> words) {
  const std::uint16_t first = words.front();
  if (data_type == "Float32" && words.size() >= 2) {
    const auto bits = (static_cast<std::uint32_t>(first) << 16) | words[1];
    return static_cast<double>(std::bit_cast<float>(bits));
  }
  if (data_type == "Bool") return first != 0 ? 1.0 : 0.0;
  if (data_type == "Int16") return static_cast<double>(static_cast<std::int16_t>(first));
  return static_cast<double>(first);
}

void logging_task(platform::App& app, const LoggingTaskSettings& settings) {
  const auto& stop = *settings.stop_flag;
  std::uint32_t record_count = 0;
  while (!stop.load()) {
    const std::int64_t timestamp = now_millis();
    for (const auto& config : settings.registers) {
      if (stop.load()) break;
      auto words = read_register(app, settings.connection_id, config);
      if (!words) continue;
      const std::uint16_t raw_value = words->front();
      const double value = interpret_value(config.data_type, *words);
      store_value(app, settings.session_id, timestamp, config, raw_value, value);
      ++record_count;
      const LogDataPointEvent event{config.address,      value,    config.label, raw_value, record_count,
                                    settings.session_id, timestamp};
      app.emit("log_data_point", json::to_json_value(event));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settings.interval_ms));
  }
  store_end_time(app, settings.session_id);
}

}  // namespace korvane::logging
