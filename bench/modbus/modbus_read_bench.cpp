// Reads of 125 holding registers from the in-process libmodbus server, over TCP loopback and over a
// pseudo-terminal: our client next to a bare libmodbus client loop in the same run.
//
// Usage: modbus_read_bench [reads]   (default 10000 per client and transport)
// The clients take turns in rounds, each opening its link afresh (one holds a serial port at a time), so
// that a change in the machine's load falls on all of them alike. Another path to the same server (the
// command dispatcher, say) is one more Runner in a transport's list.

#include <arpa/inet.h>
#include <modbus/modbus.h>
#include <netinet/in.h>

#include <chrono>
#include <functional>
#include <iomanip>
#include <iostream>
#include <memory>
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
using ReadOnce = std::function<bool()>;  // one read of kRegisters registers; false when it failed

constexpr std::uint16_t kRegisters = 125;
constexpr int kRounds = 10;
constexpr int kWarmUp = 50;
// A pty ignores the rate, but our RTU time limit counts the wire time at it.
constexpr std::uint32_t kPtyBaud = 4000000;

struct Runner {
  std::string name;
  // Opens a link; the returned function owns it.
  std::function<Result<ReadOnce>()> open;
};

struct Measured {
  std::string name;
  double reads_per_second;
};
using Rows = std::vector<Measured>;

Result<Rows> measure(const std::vector<Runner>& runners, int reads) {
  std::vector<std::chrono::duration<double>> spent(runners.size());
  const int per_round = reads / kRounds;
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < runners.size(); ++i) {
      auto read_once = runners[i].open();
      if (!read_once) return Err{runners[i].name + ": " + read_once.error()};
      for (int n = 0; n < kWarmUp; ++n) {
        if (!(*read_once)()) return Err{runners[i].name + ": warm-up read failed"};
      }
      const auto start = std::chrono::steady_clock::now();
      for (int n = 0; n < per_round; ++n) {
        if (!(*read_once)()) return Err{runners[i].name + ": read failed"};
      }
      spent[i] += std::chrono::steady_clock::now() - start;
    }
  }
  Rows rows;
  for (std::size_t i = 0; i < runners.size(); ++i) {
    rows.push_back({runners[i].name, per_round * kRounds / spent[i].count()});
  }
  return rows;
}

Runner ours(std::function<Result<korvane::modbus::Client>()> connect) {
  return {"korvane", [connect = std::move(connect)]() -> Result<ReadOnce> {
            auto client = connect();
            if (!client) return Err{client.take_error()};
            auto shared = std::make_shared<korvane::modbus::Client>(std::move(client).value());
            return ReadOnce([shared] {
              auto words = shared->read_holding_registers(0, kRegisters);
              return words && words->size() == kRegisters;
            });
          }};
}

// A bare libmodbus client loop: what we measure against.
Runner libmodbus(std::function<modbus_t*()> make) {
  return {"libmodbus", [make = std::move(make)]() -> Result<ReadOnce> {
            const std::shared_ptr<modbus_t> ctx(make(), [](modbus_t* c) {
              modbus_close(c);
              modbus_free(c);
            });
            if (!ctx || modbus_set_slave(ctx.get(), 1) != 0 || modbus_connect(ctx.get()) != 0) {
              return Err{std::string(modbus_strerror(errno))};
            }
            auto words = std::make_shared<std::vector<std::uint16_t>>(kRegisters);
            return ReadOnce([ctx, words] {
              return modbus_read_registers(ctx.get(), 0, kRegisters, words->data()) == kRegisters;
            });
          }};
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
  if (peer) (*peer)->fill_pattern(kRegisters);
  return peer;
}

Result<Rows> bench_tcp(int reads) {
  auto peer = filled(LibmodbusPeer::tcp());
  if (!peer) return Err{peer.take_error()};
  const std::uint16_t port = (*peer)->port();
  return measure({ours([port]() -> Result<korvane::modbus::Client> {
                    sockaddr_in address{};
                    address.sin_family = AF_INET;
                    address.sin_port = htons(port);
                    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    auto client = korvane::modbus::tcp::connect(reinterpret_cast<const sockaddr&>(address),
                                                                sizeof address, 1, std::chrono::seconds(3));
                    if (!client) return Err{"connect: " + client.error().message};
                    return std::move(client).value();
                  }),
                  libmodbus([port] { return modbus_new_tcp("127.0.0.1", port); })},
                 reads);
}

Result<Rows> bench_rtu(int reads) {
  auto peer = filled(LibmodbusPeer::rtu(1));
  if (!peer) return Err{peer.take_error()};
  const std::string path = (*peer)->client_path();
  return measure({ours([path]() -> Result<korvane::modbus::Client> {
                    auto line = korvane::modbus::open_serial_line(path, kPtyBaud, 8, "None", 1,
                                                                  std::chrono::seconds(1));
                    if (!line) return Err{"open: " + line.error()};
                    return korvane::modbus::rtu::attach(std::move(line).value(), 1);
                  }),
                  libmodbus([path] { return modbus_new_rtu(path.c_str(), kPtyBaud, 'N', 8, 1); })},
                 reads);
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
