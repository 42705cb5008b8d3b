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
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "libmodbus_peer.hpp"
#include "modbus/rtu.hpp"
#include "modbus/tcp.hpp"

namespace {

using korvane::test_peers::LibmodbusPeer;

constexpr std::uint16_t kRegisters = 125;
constexpr int kWarmUp = 200;
// A pty ignores the rate, but our RTU time limit counts the wire time at it.
constexpr std::uint32_t kPtyBaud = 4000000;

[[noreturn]] void fail(const char* what, const char* why) {
  std::fprintf(stderr, "%s: %s\n", what, why);
  std::exit(1);
}

struct Measured {
  std::string name;
  double reads_per_second;
};

// A bare libmodbus client: the loop we measure against.
class LibmodbusClient {
 public:
  explicit LibmodbusClient(modbus_t* ctx) : ctx_(ctx) {
    if (ctx_ == nullptr || modbus_set_slave(ctx_, 1) != 0 || modbus_connect(ctx_) != 0)
      fail("libmodbus client", modbus_strerror(errno));
  }
  ~LibmodbusClient() {
    modbus_close(ctx_);
    modbus_free(ctx_);
  }
  LibmodbusClient(const LibmodbusClient&) = delete;
  LibmodbusClient& operator=(const LibmodbusClient&) = delete;

  bool read_once() { return modbus_read_registers(ctx_, 0, kRegisters, words_) == kRegisters; }

 private:
  modbus_t* ctx_;
  std::uint16_t words_[kRegisters] = {};
};

// Times `reads` reads after a short warm-up; `read_once` makes one read and says whether it worked.
Measured measure(std::string name, const std::function<bool()>& read_once, int reads) {
  for (int i = 0; i < kWarmUp; ++i) {
    if (!read_once()) fail(name.c_str(), "warm-up read failed");
  }
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reads; ++i) {
    if (!read_once()) fail(name.c_str(), "read failed");
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return {std::move(name), reads / took.count()};
}

Measured measure_ours(korvane::modbus::Client& client, int reads) {
  return measure(
      "korvane",
      [&client] {
        auto words = client.read_holding_registers(0, kRegisters);
        return words && words->size() == kRegisters;
      },
      reads);
}

Measured measure_libmodbus(modbus_t* ctx, int reads) {
  LibmodbusClient bare(ctx);
  return measure(
      "libmodbus", [&bare] { return bare.read_once(); }, reads);
}

// Each rate, and each one's share of the last, the bare libmodbus loop.
void report(const char* transport, const std::vector<Measured>& rows, int reads) {
  for (const auto& row : rows) {
    std::printf("%-4s %-10s %6d reads %10.0f reads/s", transport, row.name.c_str(), reads,
                row.reads_per_second);
    if (&row != &rows.back()) {
      std::printf("   %5.1f%% of %s", 100.0 * row.reads_per_second / rows.back().reads_per_second,
                  rows.back().name.c_str());
    }
    std::printf("\n");
  }
}

std::unique_ptr<LibmodbusPeer> started(korvane::Result<std::unique_ptr<LibmodbusPeer>> peer) {
  if (!peer) fail("peer", peer.error().c_str());
  std::vector<std::uint16_t> values(kRegisters);
  std::iota(values.begin(), values.end(), 0);
  (*peer)->set_holding_registers(0, values);
  return std::move(peer).value();
}

void bench_tcp(int reads) {
  const auto peer = started(LibmodbusPeer::tcp());
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(peer->port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<Measured> rows;
  {
    auto client = korvane::modbus::tcp::connect(reinterpret_cast<const sockaddr&>(address), sizeof address, 1,
                                                std::chrono::seconds(3));
    if (!client) fail("connect", client.error().message.c_str());
    rows.push_back(measure_ours(*client, reads));
  }
  rows.push_back(measure_libmodbus(modbus_new_tcp("127.0.0.1", peer->port()), reads));
  report("tcp", rows, reads);
}

// One client holds the port at a time: ours first, then the bare loop.
void bench_rtu(int reads) {
  const auto peer = started(LibmodbusPeer::rtu(1));
  std::vector<Measured> rows;
  {
    auto line = korvane::modbus::open_serial_line(peer->client_path(), kPtyBaud, 8, "None", 1,
                                                  std::chrono::seconds(1));
    if (!line) fail("open", line.error().c_str());
    auto client = korvane::modbus::rtu::attach(std::move(line).value(), 1);
    rows.push_back(measure_ours(client, reads));
  }
  rows.push_back(measure_libmodbus(modbus_new_rtu(peer->client_path().c_str(), kPtyBaud, 'N', 8, 1), reads));
  report("rtu", rows, reads);
}

}  // namespace

int main(int argc, char** argv) {
  const int reads = argc > 1 ? std::atoi(argv[1]) : 10000;
  bench_tcp(reads);
  bench_rtu(reads);
  return 0;
}
