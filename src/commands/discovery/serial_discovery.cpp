#include "commands/discovery/serial_discovery.hpp"

#include <chrono>

#include "commands/connection/serial_connect.hpp"
#include "commands/discovery/progress.hpp"
#include "modbus/rtu.hpp"

namespace korvane::discovery {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kDataBits = 8;

Json rtu_discovery_result(std::uint8_t slave_id, const modbus::Result<std::vector<std::uint16_t>>& read,
                          std::uint64_t response_time_ms) {
  Json payload = Json::object();
  payload["slave_id"] = slave_id;
  payload["responded"] = true;
  payload["exception_code"] = read ? Json(nullptr) : Json(read.error().exception_code);
  payload["response_time_ms"] = response_time_ms;
  return payload;
}

}  // namespace

Status<> scan_rtu_slaves(const std::string& port_name, std::uint32_t baud_rate, const std::string& parity,
                         std::uint8_t stop_bits, std::uint8_t start_id, std::uint8_t end_id,
                         std::uint32_t timeout_ms, const platform::App& app,
                         const std::shared_ptr<ScanStateLock>& scan_state) {
  const SharedStopFlag stop = begin_scan(*scan_state);
  const std::chrono::milliseconds timeout(timeout_ms);
  auto line = connection::open_serial_port(port_name, baud_rate, kDataBits, parity, stop_bits, timeout);
  if (!line) return Err{line.take_error()};
  // The client owns the port from here on: it closes on every way out of this function.
  auto client = modbus::rtu::attach(std::move(*line), start_id);
  client.set_timeout(timeout);

  const std::uint32_t total = end_id < start_id ? 1 : end_id - start_id + 1;
  std::uint32_t scanned = 0;
  for (unsigned id = start_id; id <= end_id; ++id) {
    if (stop->load()) break;
    const auto slave_id = static_cast<std::uint8_t>(id);
    client.set_slave(slave_id);
    const auto started = Clock::now();
    const auto read = client.read_holding_registers(0, 1);
    const auto response_time = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    ++scanned;
    if (read || read.error().is_exception()) {
      app.emit("discovery_result",
               rtu_discovery_result(slave_id, read, static_cast<std::uint64_t>(response_time.count())));
    }
    app.emit("discovery_progress", discovery_progress(scanned, total));
  }
  return ok();
}

}  // namespace korvane::discovery
