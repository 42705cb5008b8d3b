#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/connection/app_state.hpp"
#include "util/result.hpp"

namespace korvane::scanner {

// What one request of a scan brings back: the values read (coil and input states as 0 and 1), or the text
// of its failure (classify_scan_failure reads it) and whether the failure was an answer carrying another
// number of values than asked.
struct ReadOutcome {
  std::vector<std::uint16_t> values;
  std::optional<std::string> failure;
  bool wrong_quantity = false;
};

// One read of the scan on whichever link is current now, under the connections lock for the whole request.
// A function code other than 1-4 sends nothing and fails with "Unsupported FC". Errors, which end the scan:
// "No active connection", "Connection not found".
Result<ReadOutcome> read_on_current_link(connection::AppState& state, std::uint8_t function_code,
                                         std::uint16_t address, std::uint16_t count);

}  // namespace korvane::scanner
