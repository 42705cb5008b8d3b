#pragma once

// One Modbus peer as the client tests see it, whichever server stands behind it: libmodbus in-process or
// the pymodbus script, over TCP or RTU on a pseudo-terminal. Every harness serves the same data and
// answers in the same way:
//   unit 1: coil n on for even n, discrete input n on for n divisible by 3, holding register n = n,
//           input register n = 65535 - n (n below 300 at least);
//   addresses 1000-1099 answer exception 2, 1100-1199 exception 7, 1200-1299 exception 200;
//   late() answers a holding-register read after kLateDelay, silent() never answers.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "modbus/client.hpp"

namespace korvane::modbus_tests {

inline constexpr std::chrono::milliseconds kTestTimeout{500};
inline constexpr std::chrono::milliseconds kLateDelay{800};

struct Target {
  std::uint8_t unit;
  std::uint16_t address;
};

class PeerHarness {
 public:
  virtual ~PeerHarness() = default;

  // A fresh client for unit 1 with the time limit kTestTimeout.
  virtual modbus::Client connect() = 0;
  // The pty path the client opens; empty over TCP.
  virtual std::string serial_path() const = 0;
  // Requests that reached the peer, where it can tell.
  virtual std::optional<std::size_t> requests_received() const = 0;
  virtual Target late() const = 0;
  virtual Target silent() const = 0;
};

// Clients for unit 1 with the time limit kTestTimeout: over TCP to 127.0.0.1, over RTU on a pty.
modbus::Client connect_tcp(std::uint16_t port);
modbus::Client connect_rtu(const std::string& path);

// "libmodbus_tcp", "libmodbus_rtu", "pymodbus_tcp" or "pymodbus_rtu".
std::unique_ptr<PeerHarness> make_harness(const std::string& name);

}  // namespace korvane::modbus_tests
