#pragma once

// Reading and writing coils and registers over a registered link: the given id, else the current link.
// Each request holds the connections lock from the look-up until its outcome is in.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/connection/app_state.hpp"
#include "util/result.hpp"

namespace korvane::connection {

using ConnectionId = std::optional<std::string>;

// Function codes 1-4; coil and input states as 0 and 1, exactly `count` of them. Address and count are
// sent as asked.
Result<std::vector<std::uint16_t>> read_registers(std::uint8_t function_code, std::uint16_t start_address,
                                                  std::uint16_t count, ConnectionId connection_id,
                                                  const std::shared_ptr<AppState>& state);

Status<> write_single_coil(std::uint16_t address, bool value, ConnectionId connection_id,
                           const std::shared_ptr<AppState>& state);
Status<> write_multiple_coils(std::uint16_t address, const std::vector<bool>& values,
                              ConnectionId connection_id, const std::shared_ptr<AppState>& state);
Status<> write_single_register(std::uint16_t address, std::uint16_t value, ConnectionId connection_id,
                               const std::shared_ptr<AppState>& state);
Status<> write_multiple_registers(std::uint16_t address, const std::vector<std::uint16_t>& values,
                                  ConnectionId connection_id, const std::shared_ptr<AppState>& state);

}  // namespace korvane::connection
