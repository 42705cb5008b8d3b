#include "commands/modbus/scan_events.hpp"

#include "commands/discovery/progress.hpp"

namespace korvane::scanner {

using platform::Json;

void emit_scan_result(const platform::App& app, std::uint8_t function_code, std::uint16_t address,
                      std::uint16_t value, std::string_view data_type_hint) {
  Json payload = Json::object();
  payload["function_code"] = function_code;
  payload["address"] = address;
  payload["value"] = value;
  payload["data_type_hint"] = data_type_hint;
  app.emit("scan_result", payload);
}

void emit_scan_error(const platform::App& app, std::uint8_t function_code, std::uint16_t address,
                     std::uint8_t exception_code) {
  Json payload = Json::object();
  payload["function_code"] = function_code;
  payload["address"] = address;
  payload["exception_code"] = exception_code;
  app.emit("scan_error", payload);
}

void emit_scan_progress(const platform::App& app, std::uint8_t function_code, std::uint32_t scanned,
                        std::uint32_t total, std::uint32_t found_count) {
  Json payload = Json::object();
  payload["function_code"] = function_code;
  payload["scanned"] = scanned;
  payload["total"] = total;
  payload["percent"] = discovery::single_precision_json(discovery::progress_percent(scanned, total));
  payload["found_count"] = found_count;
  app.emit("scan_progress", payload);
}

void emit_scan_complete(const platform::App& app, std::uint8_t function_code, std::uint32_t total_found) {
  Json payload = Json::object();
  payload["function_code"] = function_code;
  payload["total_found"] = total_found;
  app.emit("scan_complete", payload);
}

}  // namespace korvane::scanner
