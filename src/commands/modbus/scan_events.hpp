#pragma once

#include <cstdint>
#include <string_view>

#include "platform/app.hpp"

namespace korvane::scanner {

// The four events of one function code's scan. Each payload is built once and refilled for every event, so
// that a scan of 65536 addresses allocates nothing per event; the sink takes what it needs from the payload
// during the emit.
class ScanEvents {
 public:
  ScanEvents(const platform::App& app, std::uint8_t function_code);
  ScanEvents(const ScanEvents&) = delete;
  ScanEvents& operator=(const ScanEvents&) = delete;

  void result(std::uint16_t address, std::uint16_t value, std::string_view data_type_hint);
  void error(std::uint16_t address, std::uint8_t exception_code);
  void progress(std::uint32_t scanned, std::uint32_t total, std::uint32_t found_count);
  void complete(std::uint32_t total_found);

 private:
  const platform::App& app_;
  std::uint8_t function_code_;
  platform::Json result_;
  platform::Json* result_address_;
  platform::Json* result_value_;
  std::string* result_hint_;
};

}  // namespace korvane::scanner
