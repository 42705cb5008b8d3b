// A libmodbus peer on 127.0.0.1 for the scanner benchmark of the page: every holding and input register of
// 0-65535 answers (holding register n holds n, input register n holds 65535 - n), so a scan of both codes
// yields 131,072 results. Prints {"tcp_port": N} once it listens and serves until its standard input closes.
//
// Usage: scan_peer

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "libmodbus_peer.hpp"

int main() {
  auto peer = korvane::test_peers::LibmodbusPeer::tcp();
  if (!peer) {
    (void)std::fprintf(stderr, "peer: %s\n", peer.error().c_str());
    return 1;
  }
  (*peer)->fill_pattern(65535);
  (*peer)->set_holding_registers(65535, std::vector<std::uint16_t>{65535});
  (*peer)->set_input_registers(65535, std::vector<std::uint16_t>{0});
  std::printf("{\"tcp_port\": %u}\n", static_cast<unsigned>((*peer)->port()));
  (void)std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
