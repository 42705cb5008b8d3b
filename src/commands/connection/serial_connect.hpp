#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "commands/connection/app_state.hpp"
#include "modbus/serial_port.hpp"
#include "util/result.hpp"

namespace korvane::connection {

// The read time-outs handed to the port; they bound no Modbus request (the client's own limit does).
inline constexpr std::chrono::milliseconds kRtuReadTimeout{1000};
inline constexpr std::chrono::milliseconds kAsciiReadTimeout{2000};

// Opens the port for exclusive use: data bits 7 gives seven and anything else eight, parity "odd" or "even"
// in any letter case and anything else none, stop bits 2 gives two and anything else one, no flow control.
// Fails with "Failed to open serial port: {}".
Result<modbus::SerialLine> open_serial_port(const std::string& port_name, std::uint32_t baud_rate,
                                            std::uint8_t data_bits, const std::string& parity,
                                            std::uint8_t stop_bits, std::chrono::milliseconds read_timeout);

// Open the port, attach an RTU client for `slave_id`, register the link and make it current; nothing is
// sent. An ascii link is framed exactly like an rtu link.
Result<std::string> connect_rtu(std::string port_name, std::uint32_t baud_rate, std::uint8_t data_bits,
                                std::string parity, std::uint8_t stop_bits, std::uint8_t slave_id,
                                const std::shared_ptr<AppState>& state);
Result<std::string> connect_ascii(std::string port_name, std::uint32_t baud_rate, std::uint8_t data_bits,
                                  std::string parity, std::uint8_t stop_bits, std::uint8_t slave_id,
                                  const std::shared_ptr<AppState>& state);

}  // namespace korvane::connection
