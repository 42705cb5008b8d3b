#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "commands/connection/app_state.hpp"
#include "commands/discovery/scan_state.hpp"
#include "platform/app.hpp"
#include "util/result.hpp"
#include "util/stop_flag.hpp"

namespace korvane::scanner {

// One scan's arguments as given: codes in the order given, neither sorted nor checked; the end inclusive.
struct RegisterScanRequest {
  std::vector<std::uint8_t> function_codes;
  std::uint16_t start_address = 0;
  std::uint16_t end_address = 0;
  std::uint16_t batch_size = 0;
};

// Reads up to this many addresses per request: the quantity limit of a register read.
inline constexpr std::uint16_t kLargestBatch = 125;

// The scan itself: per function code, batch by batch on whichever link is current at each request, with
// `scan_result`, `scan_error`, `scan_progress` and `scan_complete` events. A batch rejected with an exception
// is read again address by address. Answers null when done or stopped; fails with "No active connection" or
// "Connection not found" at the request that finds the current link missing.
Status<> run_register_scan(const platform::App& app, connection::AppState& state, const StopFlag& stop,
                           const RegisterScanRequest& request);

// `scan_registers`: clears the stop flag, then runs the scan.
Status<> scan_registers(std::vector<std::uint8_t> function_codes, std::uint16_t start_address,
                        std::uint16_t end_address, std::uint16_t batch_size, const platform::App& app,
                        const std::shared_ptr<connection::AppState>& state,
                        const std::shared_ptr<discovery::ScanStateLock>& scan_state);

}  // namespace korvane::scanner
