#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "commands/connection/app_state.hpp"
#include "util/result.hpp"

namespace korvane::connection {

// How long the TCP handshake of connect_tcp may take.
inline constexpr std::chrono::milliseconds kTcpConnectTimeout{3000};

// Opens a Modbus TCP link to "{ip}:{port}" for unit `slave_id`, registers it and makes it current; sends
// nothing. Answers the new id, or "Invalid address: {}" / "Connection failed: {}".
Result<std::string> connect_tcp(std::string ip, std::uint16_t port, std::uint8_t slave_id,
                                const std::shared_ptr<AppState>& state);

}  // namespace korvane::connection
