#include "command_peers.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "pymodbus_process.hpp"

namespace korvane::connection_tests {
namespace {

using test_peers::LibmodbusPeer;
using test_peers::PeerReply;
using test_peers::PeerRequest;

// A pty ignores the rate; the RTU time limit counts the wire time at it.
constexpr std::uint32_t kLineBaud = 115200;

std::optional<std::uint8_t> exception_at(std::uint16_t address) {
  if (address >= 1000 && address < 1100) return 2;
  if (address >= 1100 && address < 1200) return 7;
  return std::nullopt;
}

constexpr Target kLibmodbusSilent{1, 3100};

std::unique_ptr<LibmodbusPeer> filled(korvane::Result<std::unique_ptr<LibmodbusPeer>> started) {
  if (!started) {
    ADD_FAILURE() << "libmodbus peer: " << started.error();
    return nullptr;
  }
  auto peer = std::move(started).value();
  peer->fill_pattern(kFilled);
  peer->set_behaviour([](const PeerRequest& request) {
    if (auto code = exception_at(request.address)) return PeerReply::exception(*code);
    if (request.address == kLibmodbusSilent.address) return PeerReply::silent();
    return PeerReply::normal();
  });
  return peer;
}

class LibmodbusCommandPeer final : public CommandPeer {
 public:
  explicit LibmodbusCommandPeer(bool rtu)
      : rtu_(rtu), peer_(rtu ? filled_libmodbus_rtu() : filled_libmodbus_tcp()) {}

  std::string connect_command() const override { return rtu_ ? "connect_rtu" : "connect_tcp"; }
  Json connect_args(std::uint8_t unit) const override {
    return rtu_ ? serial_args(peer_->client_path(), unit) : tcp_args(peer_->port(), unit);
  }
  bool serial() const override { return rtu_; }
  // libmodbus's RTU server serves one unit, so silence hangs on an address.
  Target silent() const override { return kLibmodbusSilent; }
  LibmodbusPeer* libmodbus() override { return peer_.get(); }

 private:
  bool rtu_;
  std::unique_ptr<LibmodbusPeer> peer_;
};

// One script process serves every pymodbus peer of a test process, over TCP and RTU alike.
test_peers::PymodbusProcess& pymodbus_process() {
  static const auto process = [] {
    const std::string config =
        R"({"units": {"1": {"exception_ranges": [[1000, 1099, 2], [1100, 1199, 7]]}}})";
    auto started = test_peers::PymodbusProcess::start({"--tcp", "0", "--rtu", "--config-json", config});
    if (!started) ADD_FAILURE() << "pymodbus peer: " << started.error();
    return std::move(started).value();
  }();
  return *process;
}

class PymodbusCommandPeer final : public CommandPeer {
 public:
  explicit PymodbusCommandPeer(bool rtu) : rtu_(rtu) {}

  std::string connect_command() const override { return rtu_ ? "connect_rtu" : "connect_tcp"; }
  Json connect_args(std::uint8_t unit) const override {
    auto& process = pymodbus_process();
    return rtu_ ? serial_args(process.rtu_path(), unit) : tcp_args(process.tcp_port(), unit);
  }
  bool serial() const override { return rtu_; }
  // Units that the script does not serve stay silent.
  Target silent() const override { return {9, 0}; }

 private:
  bool rtu_;
};

}  // namespace

std::unique_ptr<CommandPeer> CommandPeer::make(const std::string& name) {
  if (name == "libmodbus_tcp") return std::make_unique<LibmodbusCommandPeer>(false);
  if (name == "libmodbus_rtu") return std::make_unique<LibmodbusCommandPeer>(true);
  if (name == "pymodbus_tcp") return std::make_unique<PymodbusCommandPeer>(false);
  return std::make_unique<PymodbusCommandPeer>(true);
}

std::unique_ptr<LibmodbusPeer> filled_libmodbus_tcp() {
  return filled(LibmodbusPeer::tcp());
}
std::unique_ptr<LibmodbusPeer> filled_libmodbus_rtu() {
  return filled(LibmodbusPeer::rtu(1));
}

Json tcp_args(std::uint16_t port, std::uint8_t unit) {
  return {{"ip", "127.0.0.1"}, {"port", port}, {"slaveId", unit}};
}

Json serial_args(const std::string& path, std::uint8_t unit) {
  return {{"portName", path}, {"baudRate", kLineBaud}, {"dataBits", 8},
          {"parity", "None"}, {"stopBits", 1},         {"slaveId", unit}};
}

std::string open_link(Backend& backend, const std::string& command, const Json& args) {
  auto id = backend.call(command, args);
  if (!id) {
    ADD_FAILURE() << command << " " << args.dump() << ": " << id.error();
    return {};
  }
  return id->get<std::string>();
}

std::string open_link(Backend& backend, const CommandPeer& peer, std::uint8_t unit) {
  return open_link(backend, peer.connect_command(), peer.connect_args(unit));
}

Json read_args(std::uint8_t function_code, std::uint16_t start, std::uint16_t count,
               const std::optional<std::string>& connection_id) {
  Json args{{"functionCode", function_code}, {"startAddress", start}, {"count", count}};
  if (connection_id) args["connectionId"] = *connection_id;
  return args;
}

std::vector<std::uint16_t> counting(std::uint16_t first, std::size_t count) {
  std::vector<std::uint16_t> values(count);
  std::iota(values.begin(), values.end(), first);
  return values;
}

::testing::AssertionResult answers(const platform::CommandResult& result, const Json& expected) {
  if (!result) return ::testing::AssertionFailure() << "failed with: " << result.error();
  if (*result != expected) return ::testing::AssertionFailure() << "answered " << result->dump();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult fails_with(const platform::CommandResult& result, const std::string& expected) {
  if (result) return ::testing::AssertionFailure() << "answered " << result->dump();
  if (result.error() != expected) return ::testing::AssertionFailure() << "failed with: " << result.error();
  return ::testing::AssertionSuccess();
}

}  // namespace korvane::connection_tests
