#include "commands/modbus/scan_request.hpp"

#include "commands/connection/registry.hpp"
#include "commands/modbus/scan_failure.hpp"

namespace korvane::scanner {
namespace {

using Words = std::vector<std::uint16_t>;

ReadOutcome failed(const modbus::Error& error) {
  return {{}, scan_failure_text(error), error.kind == modbus::ErrorKind::wrong_quantity};
}

ReadOutcome outcome_of(modbus::Result<std::vector<bool>> states) {
  if (!states) return failed(states.error());
  return {Words(states->begin(), states->end()), std::nullopt};
}

ReadOutcome outcome_of(modbus::Result<Words> words) {
  if (!words) return failed(words.error());
  return {std::move(*words), std::nullopt};
}

ReadOutcome read(modbus::Client& client, std::uint8_t function_code, std::uint16_t address,
                 std::uint16_t count) {
  switch (function_code) {
    case 1:
      return outcome_of(client.read_coils(address, count));
    case 2:
      return outcome_of(client.read_discrete_inputs(address, count));
    case 3:
      return outcome_of(client.read_holding_registers(address, count));
    case 4:
      return outcome_of(client.read_input_registers(address, count));
    default:
      return {{}, "Unsupported FC"};
  }
}

}  // namespace

Result<ReadOutcome> read_on_current_link(connection::AppState& state, std::uint8_t function_code,
                                         std::uint16_t address, std::uint16_t count) {
  return connection::with_resolved_connection(
      state, std::nullopt, [&](connection::ModbusConnection& link) -> Result<ReadOutcome> {
        return read(link.modbus_client, function_code, address, count);
      });
}

}  // namespace korvane::scanner
