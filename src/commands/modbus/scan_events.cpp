#include "commands/modbus/scan_events.hpp"

#include <string>

#include "commands/discovery/progress.hpp"

namespace korvane::scanner {

using platform::Json;

ScanEvents::ScanEvents(const platform::App& app, std::uint8_t function_code)
    : app_(app), function_code_(function_code), result_(Json::object()) {
  result_["function_code"] = function_code;
  result_["address"] = 0;
  result_["value"] = 0;
  result_["data_type_hint"] = "";
  // Taken once every member is in: the members live in one vector, which an insertion may move.
  result_address_ = &result_["address"];
  result_value_ = &result_["value"];
  result_hint_ = &result_["data_type_hint"].get_ref<std::string&>();
}

void ScanEvents::result(std::uint16_t address, std::uint16_t value, std::string_view data_type_hint) {
  *result_address_ = address;
  *result_value_ = value;
  result_hint_->assign(data_type_hint);
  app_.emit("scan_result", result_);
}

void ScanEvents::error(std::uint16_t address, std::uint8_t exception_code) {
  Json payload = Json::object();
  payload["function_code"] = function_code_;
  payload["address"] = address;
  payload["exception_code"] = exception_code;
  app_.emit("scan_error", payload);
}

void ScanEvents::progress(std::uint32_t scanned, std::uint32_t total, std::uint32_t found_count) {
  Json payload = Json::object();
  payload["function_code"] = function_code_;
  payload["scanned"] = scanned;
  payload["total"] = total;
  payload["percent"] = discovery::single_precision_json(discovery::progress_percent(scanned, total));
  payload["found_count"] = found_count;
  app_.emit("scan_progress", payload);
}

void ScanEvents::complete(std::uint32_t total_found) {
  Json payload = Json::object();
  payload["function_code"] = function_code_;
  payload["total_found"] = total_found;
  app_.emit("scan_complete", payload);
}

}  // namespace korvane::scanner
