#pragma once

// A Modbus peer as the connection commands reach it, whichever server stands behind it: libmodbus in-process
// or the pymodbus script, over TCP or RTU on a pseudo-terminal. Every peer serves unit 1 alike:
//   coil n on for even n, discrete input n on for n divisible by 3, holding register n = n,
//   input register n = 65535 - n (n below kFilled at least);
//   addresses 1000-1099 answer exception 2, 1100-1199 exception 7;
//   silent() is a unit and address that never answer.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend.hpp"
#include "libmodbus_peer.hpp"

namespace korvane::connection_tests {

using testing::Backend;
using testing::Json;

inline constexpr std::uint16_t kFilled = 400;

struct Target {
  std::uint8_t unit;
  std::uint16_t address;
};

class CommandPeer {
 public:
  // "libmodbus_tcp", "libmodbus_rtu", "pymodbus_tcp" or "pymodbus_rtu".
  static std::unique_ptr<CommandPeer> make(const std::string& name);
  virtual ~CommandPeer() = default;

  // The connect command and its arguments for a link to `unit`.
  virtual std::string connect_command() const = 0;
  virtual Json connect_args(std::uint8_t unit) const = 0;
  virtual bool serial() const = 0;
  virtual Target silent() const = 0;
  // The in-process server, where there is one.
  virtual test_peers::LibmodbusPeer* libmodbus() { return nullptr; }
};

// A libmodbus server over TCP (or RTU on a pty) with the data above.
std::unique_ptr<test_peers::LibmodbusPeer> filled_libmodbus_tcp();
std::unique_ptr<test_peers::LibmodbusPeer> filled_libmodbus_rtu();

// The arguments of connect_tcp to 127.0.0.1:port, and of connect_rtu on a pty with the usual line settings.
Json tcp_args(std::uint16_t port, std::uint8_t unit = 1);
Json serial_args(const std::string& path, std::uint8_t unit = 1);

// Opens a link through the dispatcher and answers its id; the test fails when it does not connect.
std::string open_link(Backend& backend, const std::string& command, const Json& args);
std::string open_link(Backend& backend, const CommandPeer& peer, std::uint8_t unit = 1);

// read_registers arguments; an empty id leaves connectionId out.
Json read_args(std::uint8_t function_code, std::uint16_t start, std::uint16_t count,
               const std::optional<std::string>& connection_id = std::nullopt);

// n, n+1, ... as register values.
std::vector<std::uint16_t> counting(std::uint16_t first, std::size_t count);

// The words a successful read answered, or a failure naming its error.
::testing::AssertionResult answers(const platform::CommandResult& result, const Json& expected);
::testing::AssertionResult fails_with(const platform::CommandResult& result, const std::string& expected);

}  // namespace korvane::connection_tests
