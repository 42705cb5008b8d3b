// Reads of 125 holding registers from the in-process libmodbus server, over TCP loopback and over a
// pseudo-terminal: our client next to a bare libmodbus client loop in the same run.
//
// Usage: modbus_read_bench [reads]   (default 10000 per client and transport)
// The clients take turns in rounds (read_bench.hpp); bench/connection adds the command channel's path.

#include "read_bench.hpp"

int main(int argc, char** argv) {
  using namespace korvane::bench;
  return run_benches(argc, argv,
                     {[](std::uint16_t port) { return std::vector{korvane_tcp(port)}; },
                      [](const std::string& path) { return std::vector{korvane_rtu(path)}; }});
}
