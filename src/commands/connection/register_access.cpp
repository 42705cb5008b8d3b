/*
 * Carries out reads and writes on the given link or, without an id, on the current one. Each
 * function passes a callable to with_resolved_connection, which finds the link and runs the
 * callable under the connections lock; the as_words and as_status helpers then turn the client's
 * result into one with a text error. Because one lock covers the whole map, a slow device also
 * delays requests on other links.
 */
#include "commands/connection/register_access.hpp"

#include "commands/connection/modbus_failure.hpp"
#include "commands/connection/registry.hpp"

namespace korvane::connection {
namespace {

using Words = std::vector<std::uint16_t>;

// Widens each state to a word, so {true, false, true} becomes {1, 0, 1}; coil reads thus share one
// result type with register reads.
Result<Words> as_words(modbus::Result<std::vector<bool>> states, std::string_view what_failed) {
  if (!states) return Err{modbus_failure_text(what_failed, states.error())};
  return Words(states->begin(), states->end());
}

// Overload for register reads, picked by the client's result type; the words are already in their
// final form and are moved out, not copied.
Result<Words> as_words(modbus::Result<Words> words, std::string_view what_failed) {
  if (!words) return Err{modbus_failure_text(what_failed, words.error())};
  return std::move(*words);
}

// A successful write carries no value, so only the error needs translating.
Status<> as_status(const modbus::Status& written, std::string_view what_failed) {
  if (!written) return Err{modbus_failure_text(what_failed, written.error())};
  return ok();
}

// Runs one write on the resolved link under the connections lock.
template <typename Write>
Status<> write_on(AppState& state, ConnectionId connection_id, std::string_view what_failed, Write&& write) {
  // The callable may capture by reference because it runs before this call returns. An unknown or
  // absent id returns earlier with the registry's own text, without `what_failed`.
  return with_resolved_connection(state, std::move(connection_id), [&](ModbusConnection& link) {
    return as_status(write(link.modbus_client), what_failed);
  });
}

}  // namespace

Result<Words> read_registers(std::uint8_t function_code, std::uint16_t start_address, std::uint16_t count,
                             ConnectionId connection_id, const std::shared_ptr<AppState>& state) {
  // The return type is spelled out because the branches return different types, Result<Words> and
  // Err, from which none could be deduced.
  return with_resolved_connection(
      *state, std::move(connection_id), [&](ModbusConnection& link) -> Result<Words> {
        auto& client = link.modbus_client;
        switch (function_code) {
          case 1:
            return as_words(client.read_coils(start_address, count), "Read coils failed");
          case 2:
            return as_words(client.read_discrete_inputs(start_address, count), "Read discrete inputs failed");
          case 3:
            return as_words(client.read_holding_registers(start_address, count),
                            "Read holding registers failed");
          case 4:
            return as_words(client.read_input_registers(start_address, count), "Read input registers failed");
          // The code is checked only after the link is found, so an unsupported code without a
          // current link reports "No active connection". Nothing is sent for such a code.
          default:
            return Err{"Unsupported function code: " + std::to_string(function_code)};
        }
      });
}

// Like the three writes below, it differs only in the client call and the failure prefix; look-up,
// locking and error text come from write_on, so a new kind of write should go through it as well.
Status<> write_single_coil(std::uint16_t address, bool value, ConnectionId connection_id,
                           const std::shared_ptr<AppState>& state) {
  return write_on(*state, std::move(connection_id), "Write coil failed",
                  [&](modbus::Client& client) { return client.write_single_coil(address, value); });
}

Status<> write_multiple_coils(std::uint16_t address, const std::vector<bool>& values,
                              ConnectionId connection_id, const std::shared_ptr<AppState>& state) {
  return write_on(*state, std::move(connection_id), "Write coils failed",
                  [&](modbus::Client& client) { return client.write_multiple_coils(address, values); });
}

Status<> write_single_register(std::uint16_t address, std::uint16_t value, ConnectionId connection_id,
                               const std::shared_ptr<AppState>& state) {
  return write_on(*state, std::move(connection_id), "Write register failed",
                  [&](modbus::Client& client) { return client.write_single_register(address, value); });
}

// The values are only borrowed: the client uses them while this call is still running, so the
// caller's vector need not be copied.
Status<> write_multiple_registers(std::uint16_t address, const std::vector<std::uint16_t>& values,
                                  ConnectionId connection_id, const std::shared_ptr<AppState>& state) {
  return write_on(*state, std::move(connection_id), "Write registers failed",
                  [&](modbus::Client& client) { return client.write_multiple_registers(address, values); });
}

}  // namespace korvane::connection
