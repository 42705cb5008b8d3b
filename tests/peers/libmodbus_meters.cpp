// Energy meters on libmodbus's server for the page's end-to-end tests and benchmarks: COUNT meters on TCP
// 127.0.0.1 (free ports) and, if asked, one on a pseudo-terminal (RTU). Each holds the five dashboard
// readings as Float32 input registers, first word high: voltage at 0, current at 6, power at 12, frequency at
// 70 and imported energy at 72. Meter n (0 the first TCP meter, the RTU meter after the TCP ones) reads 230.2
// + n V, 5.5 A, 1265.1 W, 50 Hz and 1234.5 + n kWh. With --step MS the voltage and frequency step every MS
// milliseconds through four values (+0, +0.5, +1, +1.5 V and +0, +0.1, +0.2, -0.1 Hz) and round again.
//
// Usage: libmodbus_meters [--tcp COUNT] [--rtu UNIT] [--step MS]
// Prints one JSON line {"tcp_ports": [...], "rtu_path": "..."} when all serve. Commands on standard input,
// one per line: "silent" (stop answering), "answer" (answer again); end of input stops the peers.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libmodbus_peer.hpp"

namespace {

using korvane::test_peers::LibmodbusPeer;
using korvane::test_peers::PeerReply;
using korvane::test_peers::PeerRequest;

constexpr float kVoltageSteps[] = {0.0F, 0.5F, 1.0F, 1.5F};
constexpr float kFrequencySteps[] = {0.0F, 0.1F, 0.2F, -0.1F};

std::vector<std::uint16_t> words(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return {static_cast<std::uint16_t>(bits >> 16), static_cast<std::uint16_t>(bits & 0xFFFF)};
}

void fill(LibmodbusPeer& peer, int meter, int step) {
  peer.set_input_registers(0, words(230.2F + static_cast<float>(meter) + kVoltageSteps[step % 4]));
  peer.set_input_registers(6, words(5.5F));
  peer.set_input_registers(12, words(1265.1F));
  peer.set_input_registers(70, words(50.0F + kFrequencySteps[step % 4]));
  peer.set_input_registers(72, words(1234.5F + static_cast<float>(meter)));
}

[[noreturn]] void fail(const std::string& text) {
  (void)std::fprintf(stderr, "libmodbus_meters: %s\n", text.c_str());
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  int tcp_count = 0;
  int rtu_unit = 0;
  int step_ms = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (option == "--tcp")
      tcp_count = value;
    else if (option == "--rtu")
      rtu_unit = value;
    else if (option == "--step")
      step_ms = value;
    else
      fail("unknown option " + option);
  }

  std::vector<std::unique_ptr<LibmodbusPeer>> peers;
  std::string ports;
  for (int n = 0; n < tcp_count; ++n) {
    auto peer = LibmodbusPeer::tcp();
    if (!peer) fail(peer.error());
    ports += (n > 0 ? ", " : "") + std::to_string((*peer)->port());
    peers.push_back(std::move(*peer));
  }
  std::string rtu_path;
  if (rtu_unit > 0) {
    auto peer = LibmodbusPeer::rtu(static_cast<std::uint8_t>(rtu_unit));
    if (!peer) fail(peer.error());
    rtu_path = (*peer)->client_path();
    peers.push_back(std::move(*peer));
  }
  for (std::size_t n = 0; n < peers.size(); ++n)
    fill(*peers[n], static_cast<int>(n), 0);

  std::atomic<bool> silent{false};
  for (auto& peer : peers) {
    peer->set_behaviour(
        [&silent](const PeerRequest&) { return silent ? PeerReply::silent() : PeerReply::normal(); });
  }

  std::atomic<bool> running{true};
  std::thread stepper;
  if (step_ms > 0) {
    stepper = std::thread([&] {
      for (int step = 1; running; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(step_ms));
        for (std::size_t n = 0; n < peers.size(); ++n)
          fill(*peers[n], static_cast<int>(n), step);
      }
    });
  }

  std::printf("{\"tcp_ports\": [%s], \"rtu_path\": \"%s\"}\n", ports.c_str(), rtu_path.c_str());
  (void)std::fflush(stdout);

  for (std::string line; std::getline(std::cin, line);) {
    if (line == "silent")
      silent = true;
    else if (line == "answer")
      silent = false;
  }
  running = false;
  if (stepper.joinable()) stepper.join();
  return 0;
}
