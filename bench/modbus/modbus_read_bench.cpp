// Reads of 125 holding registers from the in-process libmodbus server, over TCP loopback and over a
// pseudo-terminal: our client next to a bare libmodbus client loop in the same run.
//
// Usage: modbus_read_bench [reads]   (default 10000)
// Each path to the server is one measure() of a read function; another one (the command dispatcher, say)
// is one more row in its transport's report.

#include <arpa/inet.h>
#include <modbus/modbus.h>
#include <netinet/in.h>

#include <chrono>
#include <functional>
#include <iomanip>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

#include "libmodbus_peer.hpp"
#include "modbus/rtu.hpp"
#include "modbus/tcp.hpp"

namespace {

using korvane::Err;
using korvane::Result;
using korvane::test_peers::LibmodbusPeer;

constexpr std::uint16_t kRegisters = 125;
constexpr int kWarmUp = 200;
// A pty ignores the rate, but our RTU time limit counts the wire time at it.
constexpr std::uint32_t kPtyBaud = 4000000;

struct Measured {
  std::string name;
  double reads_per_second;
};
using Rows = std::vector<Measured>;

// Times `reads` reads after a short warm-up; `read_once` makes one read and says whether it worked.
Result<Measured> measure(std::string name, const std::function<bool()>& read_once, int reads) {
  for (int i = 0; i < kWarmUp; ++i) {
    if (!read_once()) return Err{name + ": warm-up read failed"};
  }
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reads; ++i) {
    if (!read_once()) return Err{name + ": read " + std::to_string(i) + " failed"};
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return Measured{std::move(name), reads / took.count()};
}

Result<Measured> measure_ours(korvane::modbus::Client& client, int reads) {
  return measure(
      "korvane",
      [&client] {
        auto words = client.read_holding_registers(0, kRegisters);
        return words && words->size() == kRegisters;
      },
      reads);
}

// A bare libmodbus client loop: what we measure against.
Result<Measured> measure_libmodbus(modbus_t* ctx, int reads) {
  const std::unique_ptr<modbus_t, decltype(&modbus_free)> owned(ctx, &modbus_free);
  if (ctx == nullptr || modbus_set_slave(ctx, 1) != 0 || modbus_connect(ctx) != 0) {
    return Err{std::string("libmodbus client: ") + modbus_strerror(errno)};
  }
  std::vector<std::uint16_t> words(kRegisters);
  auto measured = measure(
      "libmodbus", [&] { return modbus_read_registers(ctx, 0, kRegisters, words.data()) == kRegisters; },
      reads);
  modbus_close(ctx);
  return measured;
}

// Each rate, and each one's share of the last row's, the bare libmodbus loop.
void report(const char* transport, const Rows& rows, int reads) {
  for (const auto& row : rows) {
    std::cout << std::left << std::setw(5) << transport << std::setw(11) << row.name << std::right
              << std::setw(6) << reads << " reads " << std::fixed << std::setprecision(0) << std::setw(10)
              << row.reads_per_second << " reads/s";
    if (&row != &rows.back()) {
      std::cout << "   " << std::setprecision(1)
                << 100.0 * row.reads_per_second / rows.back().reads_per_second << "% of " << rows.back().name;
    }
    std::cout << '\n';
  }
}

Result<std::unique_ptr<LibmodbusPeer>> filled(Result<std::unique_ptr<LibmodbusPeer>> peer) {
  if (!peer) return peer;
  std::vector<std::uint16_t> values(kRegisters);
  std::iota(values.begin(), values.end(), 0);
  (*peer)->set_holding_registers(0, values);
  return peer;
}

// Measures ours, then the bare loop, and collects both rows or the first failure.
Result<Rows> both(Result<Measured> ours, const std::function<Result<Measured>()>& bare) {
  if (!ours) return Err{ours.take_error()};
  auto theirs = bare();
  if (!theirs) return Err{theirs.take_error()};
  return Rows{std::move(ours).value(), std::move(theirs).value()};
}

Result<Rows> bench_tcp(int reads) {
  auto peer = filled(LibmodbusPeer::tcp());
  if (!peer) return Err{peer.take_error()};
  const std::uint16_t port = (*peer)->port();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  auto client = korvane::modbus::tcp::connect(reinterpret_cast<const sockaddr&>(address), sizeof address, 1,
                                              std::chrono::seconds(3));
  if (!client) return Err{"connect: " + client.error().message};
  return both(measure_ours(*client, reads),
              [&] { return measure_libmodbus(modbus_new_tcp("127.0.0.1", port), reads); });
}

// One client holds the port at a time: ours is closed before the bare loop opens it.
Result<Rows> bench_rtu(int reads) {
  auto peer = filled(LibmodbusPeer::rtu(1));
  if (!peer) return Err{peer.take_error()};
  const std::string path = (*peer)->client_path();
  auto ours = [&]() -> Result<Measured> {
    auto line = korvane::modbus::open_serial_line(path, kPtyBaud, 8, "None", 1, std::chrono::seconds(1));
    if (!line) return Err{"open: " + line.error()};
    auto client = korvane::modbus::rtu::attach(std::move(line).value(), 1);
    return measure_ours(client, reads);
  }();
  return both(std::move(ours),
              [&] { return measure_libmodbus(modbus_new_rtu(path.c_str(), kPtyBaud, 'N', 8, 1), reads); });
}

}  // namespace

int main(int argc, char** argv) {
  const int reads = argc > 1 ? std::stoi(argv[1]) : 10000;
  const std::pair<const char*, Result<Rows> (*)(int)> transports[] = {{"tcp", bench_tcp}, {"rtu", bench_rtu}};
  for (const auto& [transport, bench] : transports) {
    auto rows = bench(reads);
    if (!rows) {
      std::cerr << transport << ": " << rows.error() << '\n';
      return 1;
    }
    report(transport, *rows, reads);
  }
  return 0;
}
