/*
 * Times repeated reads of one block of registers through several clients of the same in-process
 * server and prints their rates, first over TCP and then over RTU. For each transport, run_benches
 * starts and fills a server, collects the runners from Paths, appends the bare libmodbus loop and
 * hands them all to measure. The bare loop must stay last, because report takes the last row as
 * its reference. Errors travel up as Result values, and the first one ends the run.
 */
#include "read_bench.hpp"

#include <modbus/modbus.h>

#include <chrono>
#include <iomanip>
#include <iostream>
#include <memory>

#include "libmodbus_peer.hpp"
#include "loopback_address.hpp"
#include "modbus/rtu.hpp"
#include "modbus/tcp.hpp"

namespace korvane::bench {
namespace {

using test_peers::LibmodbusPeer;

constexpr int kRounds = 10;
// Untimed reads after each opening, so that connecting and the first reads on a new link stay out
// of the rate.
constexpr int kWarmUp = 50;

struct Measured {
  std::string name;
  double reads_per_second;
};
using Rows = std::vector<Measured>;

// Gives each runner one timed slice per round and adds up its slices. The integer division drops a
// remainder: 10005 reads become 10 slices of 1000, and the rate is computed from those 10000.
Result<Rows> measure(const std::vector<Runner>& runners, int reads) {
  std::vector<std::chrono::duration<double>> spent(runners.size());
  const int per_round = reads / kRounds;
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < runners.size(); ++i) {
      // Owns the link and is destroyed at the end of this pass, so the link is closed before the
      // next runner opens its own. On the serial line that is a condition for the next open.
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
    // Uses the reads really timed: 10000 reads in a total of 0.5 s give 20000 reads/s.
    rows.push_back({runners[i].name, per_round * kRounds / spent[i].count()});
  }
  return rows;
}

// Wraps a connect function as a Runner. Nothing is opened here; connect runs at each call of open,
// which gives measure a new link per round.
Runner korvane(std::function<Result<modbus::Client>()> connect) {
  return {"korvane", [connect = std::move(connect)]() -> Result<ReadOnce> {
            auto client = connect();
            if (!client) return Err{client.take_error()};
            // Held by shared_ptr because std::function needs a copyable callable; its copies share
            // one client, which goes away with the last of them.
            auto shared = std::make_shared<modbus::Client>(std::move(client).value());
            return ReadOnce([shared] {
              auto words = shared->read_holding_registers(0, kRegisters);
              // An answer with another number of registers counts as a failed read too.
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
            // Stops at the first step that fails. The error text is built from errno before ctx is
            // released, so closing the context cannot change the message.
            if (!ctx || modbus_set_slave(ctx.get(), 1) != 0 || modbus_connect(ctx.get()) != 0) {
              return Err{std::string(modbus_strerror(errno))};
            }
            // Allocated once per link and reused, so the timed loop does not allocate a result
            // buffer for each read.
            auto words = std::make_shared<std::vector<std::uint16_t>>(kRegisters);
            return ReadOnce([ctx, words] {
              // The call returns the number of registers read, or -1 on failure, so one comparison
              // covers both errors and short answers.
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
    // Compares addresses to recognise the last row, which works because row is a reference into
    // rows. A rate of 18000 beside a last row of 20000 prints 90.0%.
    if (&row != &rows.back()) {
      std::cout << "   " << std::setprecision(1)
                << 100.0 * row.reads_per_second / rows.back().reads_per_second << "% of " << rows.back().name;
    }
    std::cout << '\n';
  }
}

// Passes a failed start through unchanged, leaving the error for the caller to report.
Result<std::unique_ptr<LibmodbusPeer>> filled(Result<std::unique_ptr<LibmodbusPeer>> peer) {
  if (peer) (*peer)->fill_pattern(kRegisters);
  return peer;
}

Result<Rows> bench_tcp(const Paths& paths, int reads) {
  auto peer = filled(LibmodbusPeer::tcp());
  if (!peer) return Err{peer.take_error()};
  const std::uint16_t port = (*peer)->port();
  auto runners = paths.tcp(port);
  // Appended after the paths to serve as the reference row. The local peer outlives measure, so
  // the server runs through all rounds.
  runners.push_back(libmodbus([port] { return modbus_new_tcp("127.0.0.1", port); }));
  return measure(runners, reads);
}

Result<Rows> bench_rtu(const Paths& paths, int reads) {
  auto peer = filled(LibmodbusPeer::rtu(1));
  if (!peer) return Err{peer.take_error()};
  const std::string path = (*peer)->client_path();
  auto runners = paths.rtu(path);
  // The same rate and 8N1 framing as in korvane_rtu, so both clients use the line under equal
  // settings.
  runners.push_back(libmodbus([path] { return modbus_new_rtu(path.c_str(), kPtyBaud, 'N', 8, 1); }));
  return measure(runners, reads);
}

}  // namespace

Runner korvane_tcp(std::uint16_t port) {
  return korvane([port]() -> Result<modbus::Client> {
    const auto address = test_peers::loopback_address(port);
    auto client = modbus::tcp::connect(reinterpret_cast<const sockaddr&>(address), sizeof address, 1,
                                       std::chrono::seconds(3));
    if (!client) return Err{"connect: " + client.error().message};
    return std::move(client).value();
  });
}

Runner korvane_rtu(const std::string& path) {
  return korvane([path]() -> Result<modbus::Client> {
    auto line = modbus::open_serial_line(path, kPtyBaud, 8, "None", 1, std::chrono::seconds(1));
    if (!line) return Err{"open: " + line.error()};
    return modbus::rtu::attach(std::move(line).value(), 1);
  });
}

int run_benches(int argc, char** argv, const Paths& paths) {
  const int reads = argc > 1 ? std::stoi(argv[1]) : 10000;
  const std::pair<const char*, Result<Rows> (*)(const Paths&, int)> transports[] = {{"tcp", bench_tcp},
                                                                                    {"rtu", bench_rtu}};
  for (const auto& [transport, bench] : transports) {
    auto rows = bench(paths, reads);
    if (!rows) {
      std::cerr << transport << ": " << rows.error() << '\n';
      // A failing transport ends the run; rates already printed for an earlier one remain in the
      // output.
      return 1;
    }
    report(transport, *rows, reads);
  }
  return 0;
}

}  // namespace korvane::bench
