#pragma once

// Serial lines opened for exclusive use, configured raw with no flow control.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "modbus/unique_fd.hpp"
#include "util/result.hpp"

namespace korvane::modbus {

enum class Parity { none, even, odd };

// "odd" or "even" after full Unicode lower-casing of the whole text; any other text is none.
Parity parity_from_text(std::string_view text);

struct SerialSettings {
  std::uint32_t baud = 9600;
  std::uint8_t data_bits = 8;  // 7 or 8
  Parity parity = Parity::none;
  std::uint8_t stop_bits = 1;  // 1 or 2
  // Kept for the owner of the line; it bounds no Modbus request.
  std::chrono::milliseconds read_timeout{1000};

  // Start bit, data bits, parity bit and stop bits of one character on the wire.
  unsigned bits_per_character() const;
};

// An open serial line; destroying it closes the port and releases the lock on it.
class SerialLine {
 public:
  SerialLine(UniqueFd fd, std::string name, SerialSettings settings)
      : fd_(std::move(fd)), name_(std::move(name)), settings_(settings) {}
  SerialLine(SerialLine&&) noexcept = default;
  SerialLine& operator=(SerialLine&&) noexcept = default;
  ~SerialLine();

  int fd() const { return fd_.get(); }
  const std::string& name() const { return name_; }
  const SerialSettings& settings() const { return settings_; }
  // Hands the descriptor over; the line is empty afterwards.
  UniqueFd release_fd() { return std::move(fd_); }

 private:
  UniqueFd fd_;
  std::string name_;
  SerialSettings settings_;
};

// Opens `name` for exclusive use: a second open of the same port fails, also within this process
// (TIOCEXCL, and flock for root, whom TIOCEXCL does not stop). Any baud rate that the driver accepts;
// data bits 7 gives seven and anything else eight; stop bits 2 gives two and anything else one.
// The error text names the port and the system's reason, e.g. "/dev/ttyUSB0: No such file or directory".
korvane::Result<SerialLine> open_serial_line(const std::string& name, std::uint32_t baud,
                                             std::uint8_t data_bits, std::string_view parity_text,
                                             std::uint8_t stop_bits, std::chrono::milliseconds read_timeout);

}  // namespace korvane::modbus
