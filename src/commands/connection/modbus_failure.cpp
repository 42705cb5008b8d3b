/*
 * Turns a failed Modbus request into text, keeping a device's own exception answer apart from
 * other failures.
 */
#include "commands/connection/modbus_failure.hpp"

namespace korvane::connection {

std::string exception_name(std::uint8_t code) {
  switch (code) {
    case 1:
      return "IllegalFunction";
    case 2:
      return "IllegalDataAddress";
    case 3:
      return "IllegalDataValue";
    case 4:
      return "ServerDeviceFailure";
    case 5:
      return "Acknowledge";
    case 6:
      return "ServerDeviceBusy";
    case 8:
      return "MemoryParityError";
    case 10:
      return "GatewayPathUnavailable";
    case 11:
      return "GatewayTargetDevice";
    default:
      // to_string promotes the byte to int, so the code prints as a number and not as a character.
      return "Custom(" + std::to_string(code) + ")";
  }
}

std::string modbus_failure_text(std::string_view what_failed, const modbus::Error& error) {
  // An exception answer drops `what_failed`: code 2 after "Write coil failed" reads "Modbus
  // exception: IllegalDataAddress". Other errors keep it as their prefix.
  if (error.is_exception()) return "Modbus exception: " + exception_name(error.exception_code);
  return std::string(what_failed) + ": " + error.message;
}

}  // namespace korvane::connection
