// A full FC3 scan of 0-65535 (525 reads, 66062 events) against the in-process libmodbus peer over TCP
// loopback, next to a bare loop of the same 525 reads in the same run. The scan runs twice per round: once
// with a sink that only counts the events (the scan's own cost) and once with a sink that writes each event
// as the page channel's JSON text and keeps it.
//
// Usage: register_scan_bench [rounds]   (default 10); the figures are the medians of the rounds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/connection/app_state.hpp"
#include "commands/connection/registry.hpp"
#include "commands/discovery/scan_state.hpp"
#include "commands/modbus/register_scan.hpp"
#include "libmodbus_peer.hpp"
#include "loopback_address.hpp"
#include "modbus/tcp.hpp"
#include "platform/app.hpp"
#include "platform/page_outbox.hpp"

namespace {

using namespace korvane;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kBatch = 125;
constexpr std::uint32_t kAddresses = 65536;

[[noreturn]] void fail(const std::string& what) {
  (void)std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

modbus::Client connect_to(std::uint16_t port) {
  const auto target = test_peers::loopback_address(port);
  auto client = modbus::tcp::connect(reinterpret_cast<const sockaddr&>(target), sizeof target, 1,
                                     std::chrono::seconds(3));
  if (!client) fail("connect: " + client.error().message);
  return std::move(*client);
}

double milliseconds_since(Clock::time_point started) {
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// The same reads as the scan: 524 of 125 registers and one of 36.
double bare_loop(modbus::Client& client) {
  const auto started = Clock::now();
  for (std::uint32_t address = 0; address < kAddresses; address += kBatch) {
    const auto count = static_cast<std::uint16_t>(std::min(kBatch, kAddresses - address));
    if (!client.read_holding_registers(static_cast<std::uint16_t>(address), count)) fail("bare read failed");
  }
  return milliseconds_since(started);
}

double full_scan(platform::App& app, connection::AppState& state,
                 const std::shared_ptr<discovery::ScanStateLock>& scan_state) {
  const auto started = Clock::now();
  auto scanned = scanner::scan_registers(
      {3}, 0, 65535, kBatch, app, std::shared_ptr<connection::AppState>(&state, [](auto*) {}), scan_state);
  if (!scanned) fail("scan failed: " + scanned.error());
  return milliseconds_since(started);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
  auto peer = test_peers::LibmodbusPeer::tcp();
  if (!peer) fail("peer: " + peer.error());
  std::vector<std::uint16_t> values(kAddresses);
  for (std::uint32_t n = 0; n < kAddresses; ++n)
    values[n] = static_cast<std::uint16_t>(n * 2654435761U >> 16);
  (*peer)->set_holding_registers(0, values);

  std::vector<std::string> written;
  written.reserve(kAddresses + 1000);
  std::size_t counted = 0;
  platform::App counting_app;
  counting_app.set_event_sink([&](std::string_view, const platform::Json&) { ++counted; });
  platform::App writing_app;
  writing_app.set_event_sink([&](std::string_view name, const platform::Json& payload) {
    written.push_back(std::string(name) + platform::page_json(payload));
  });
  connection::AppState state;
  connection::register_connection(
      state, connection::ModbusConnection::tcp("127.0.0.1", (*peer)->port(), 1, connect_to((*peer)->port())));
  auto scan_state = std::make_shared<discovery::ScanStateLock>();
  auto bare_client = connect_to((*peer)->port());

  bare_loop(bare_client);
  full_scan(counting_app, state, scan_state);
  std::vector<double> bare, counting, writing;
  for (int round = 0; round < rounds; ++round) {
    bare.push_back(bare_loop(bare_client));
    counted = 0;
    counting.push_back(full_scan(counting_app, state, scan_state));
    written.clear();
    writing.push_back(full_scan(writing_app, state, scan_state));
  }
  const double bare_ms = median(bare);
  const double counting_ms = median(counting);
  const double writing_ms = median(writing);
  std::printf("bare loop of 525 reads:                %6.1f ms\n", bare_ms);
  std::printf("full scan, events counted:             %6.1f ms (%zu events), %.3f x the bare loop\n",
              counting_ms, counted, counting_ms / bare_ms);
  std::printf("full scan, events written as JSON text: %5.1f ms (%zu events), %.3f x the bare loop\n",
              writing_ms, written.size(), writing_ms / bare_ms);
  return counting_ms <= 1.2 * bare_ms ? 0 : 2;
}
