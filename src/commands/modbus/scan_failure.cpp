#include "commands/modbus/scan_failure.hpp"

#include "commands/connection/modbus_failure.hpp"

namespace korvane::scanner {
namespace {

constexpr std::string_view kExceptionPrefix = "exc:";

}  // namespace

std::string scan_failure_text(const modbus::Error& error) {
  if (error.is_exception())
    return std::string(kExceptionPrefix) + connection::exception_name(error.exception_code);
  return error.message;
}

bool is_exception_failure(std::string_view text) {
  return text.starts_with(kExceptionPrefix);
}

std::uint8_t classify_scan_failure(std::string_view text) {
  if (!is_exception_failure(text)) return 0;
  if (text.find("IllegalFunction") != std::string_view::npos) return 1;
  if (text.find("IllegalDataAddress") != std::string_view::npos) return 2;
  if (text.find("IllegalDataValue") != std::string_view::npos) return 3;
  return 0;
}

}  // namespace korvane::scanner
