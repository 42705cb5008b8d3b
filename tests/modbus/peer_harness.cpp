/*
 * Builds a Modbus peer chosen by name and hands out clients already set up to talk to it. A
 * libmodbus harness owns its peer and scripts it in the constructor, while all pymodbus harnesses
 * share one process that starts on first use. Both kinds connect through connect_tcp or
 * connect_rtu. The exception ranges stand twice, in exception_at and in the JSON config, and must
 * agree, or one test would see different answers from the two peers.
 */
#include "peer_harness.hpp"

#include <gtest/gtest.h>

#include "libmodbus_peer.hpp"
#include "loopback_address.hpp"
#include "modbus/rtu.hpp"
#include "modbus/tcp.hpp"
#include "pymodbus_process.hpp"

namespace korvane::modbus_tests {
namespace {

using test_peers::LibmodbusPeer;
using test_peers::PeerReply;
using test_peers::PeerRequest;

// Stays below 1000, so the filled pattern never reaches the exception ranges.
constexpr std::uint16_t kFilled = 300;

// Upper bounds are exclusive: 1099 gives 2, 1100 gives 7, and 1300 gives no exception.
std::optional<std::uint8_t> exception_at(std::uint16_t address) {
  if (address >= 1000 && address < 1100) return 2;
  if (address >= 1100 && address < 1200) return 7;
  if (address >= 1200 && address < 1300) return 200;
  return std::nullopt;
}

class LibmodbusHarness final : public PeerHarness {
 public:
  explicit LibmodbusHarness(bool rtu) : rtu_(rtu) {
    auto peer = rtu ? LibmodbusPeer::rtu(1) : LibmodbusPeer::tcp();
    if (!peer) ADD_FAILURE() << "libmodbus peer: " << peer.error();
    peer_ = std::move(peer).value();
    peer_->fill_pattern(kFilled);
    // late() and silent() read rtu_, which the initializer list has already set. The handler keeps
    // copies of both targets and so needs no pointer to the harness. Exceptions are checked first
    // and for every unit.
    peer_->set_behaviour([late = late(), silent = silent()](const PeerRequest& request) {
      if (auto code = exception_at(request.address)) return PeerReply::exception(*code);
      if (request.unit == late.unit && request.address == late.address)
        return PeerReply::normal().after(kLateDelay);
      if (request.unit == silent.unit && request.address == silent.address) return PeerReply::silent();
      return PeerReply::normal();
    });
  }

  modbus::Client connect() override {
    return rtu_ ? connect_rtu(peer_->client_path()) : connect_tcp(peer_->port());
  }
  std::string serial_path() const override { return rtu_ ? peer_->client_path() : std::string(); }
  std::optional<std::size_t> requests_received() const override { return peer_->requests_received(); }
  // Its RTU server serves one unit, so the special answers hang on addresses there.
  Target late() const override { return rtu_ ? Target{1, 3000} : Target{3, 0}; }
  Target silent() const override { return rtu_ ? Target{1, 3100} : Target{9, 0}; }

 private:
  bool rtu_;
  std::unique_ptr<LibmodbusPeer> peer_;
};

// One script process serves every pymodbus harness of the run, over TCP and RTU alike.
test_peers::PymodbusProcess& pymodbus_process() {
  // A function-local static is initialized once, at the first connect() or serial_path() that
  // needs it, so constructing a harness starts nothing.
  static const auto process = [] {
    // With kLateDelay at 800 the text ends in "delay_ms": 800}}}, the braces closing unit 3, the
    // units and the whole object. Unit 9, which silent() names, has no entry.
    const std::string config = R"({"units": {
      "1": {"exception_ranges": [[1000, 1099, 2], [1100, 1199, 7], [1200, 1299, 200]]},
      "0": {}, "255": {}, "3": {"delay_ms": )" +
                               std::to_string(kLateDelay.count()) + R"(}}})";
    auto started = test_peers::PymodbusProcess::start({"--tcp", "0", "--rtu", "--config-json", config});
    if (!started) ADD_FAILURE() << "pymodbus peer: " << started.error();
    return std::move(started).value();
  }();
  return *process;
}

class PymodbusHarness final : public PeerHarness {
 public:
  explicit PymodbusHarness(bool rtu) : rtu_(rtu) {}

  modbus::Client connect() override {
    auto& process = pymodbus_process();
    return rtu_ ? connect_rtu(process.rtu_path()) : connect_tcp(process.tcp_port());
  }
  std::string serial_path() const override { return rtu_ ? pymodbus_process().rtu_path() : std::string(); }
  // Empty means the count is unknown, which a test must not take for zero requests.
  std::optional<std::size_t> requests_received() const override { return std::nullopt; }
  Target late() const override { return {3, 0}; }
  Target silent() const override { return {9, 0}; }

 private:
  bool rtu_;
};

}  // namespace

modbus::Client connect_tcp(std::uint16_t port) {
  const auto address = test_peers::loopback_address(port);
  auto client = modbus::tcp::connect(reinterpret_cast<const sockaddr&>(address), sizeof address, 1,
                                     std::chrono::seconds(3));
  if (!client) ADD_FAILURE() << "connect: " << client.error().message;
  client->set_timeout(kTestTimeout);
  return std::move(client).value();
}

modbus::Client connect_rtu(const std::string& path) {
  auto line = modbus::open_serial_line(path, 115200, 8, "None", 1, std::chrono::seconds(1));
  if (!line) ADD_FAILURE() << "open: " << line.error();
  // The client takes over the line, and set_timeout then gives its requests the 500 ms limit.
  auto client = modbus::rtu::attach(std::move(line).value(), 1);
  client.set_timeout(kTestTimeout);
  return client;
}

std::unique_ptr<PeerHarness> make_harness(const std::string& name) {
  if (name == "libmodbus_tcp") return std::make_unique<LibmodbusHarness>(false);
  if (name == "libmodbus_rtu") return std::make_unique<LibmodbusHarness>(true);
  if (name == "pymodbus_tcp") return std::make_unique<PymodbusHarness>(false);
  // Any name not matched above ends up here.
  return std::make_unique<PymodbusHarness>(true);
}

}  // namespace korvane::modbus_tests
