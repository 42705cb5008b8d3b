#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/discovery/scan_state.hpp"
#include "platform/app.hpp"
#include "util/result.hpp"

namespace korvane::discovery {

// `scan_rtu_slaves`: opens the port itself (eight data bits, read time-out `timeoutMs`), probes the ids from
// `startId` to `endId` one after the other with a read of holding register 0 limited to `timeoutMs`, and
// closes the port before it answers null. Every id that answers, with values or an exception, gives a
// `discovery_result`; every id probed a `discovery_progress`. Error: "Failed to open serial port: {}".
Status<> scan_rtu_slaves(const std::string& port_name, std::uint32_t baud_rate, const std::string& parity,
                         std::uint8_t stop_bits, std::uint8_t start_id, std::uint8_t end_id,
                         std::uint32_t timeout_ms, const platform::App& app,
                         const std::shared_ptr<ScanStateLock>& scan_state);

}  // namespace korvane::discovery
