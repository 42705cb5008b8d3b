#pragma once

// The pieces of the read benchmarks: paths to the in-process libmodbus server that take turns in rounds,
// each measured next to a bare libmodbus client loop on the same server in the same run.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "util/result.hpp"

namespace korvane::bench {

using ReadOnce = std::function<bool()>;  // one read of kRegisters registers; false when it failed

inline constexpr std::uint16_t kRegisters = 125;
// A pty ignores the rate, but our RTU time limit counts the wire time at it.
inline constexpr std::uint32_t kPtyBaud = 4000000;

struct Runner {
  std::string name;
  // Opens a link; the returned function owns it.
  std::function<Result<ReadOnce>()> open;
};

// Our client on its own, over TCP to 127.0.0.1:port or RTU on the pty at `path`.
Runner korvane_tcp(std::uint16_t port);
Runner korvane_rtu(const std::string& path);

// The paths to measure over each transport, given the server's TCP port or the pty path of its RTU line.
struct Paths {
  std::function<std::vector<Runner>(std::uint16_t port)> tcp;
  std::function<std::vector<Runner>(const std::string& path)> rtu;
};

// For each transport: starts a server holding kRegisters registers, lets the paths and then the bare
// libmodbus loop take turns in rounds (each opening its link afresh, since one holds a serial port at a
// time, so that a change in the machine's load falls on all alike) and reports each rate with its share of
// the bare loop's. The reads per path come from argv[1] (default 10000). Returns the exit status.
int run_benches(int argc, char** argv, const Paths& paths);

}  // namespace korvane::bench
