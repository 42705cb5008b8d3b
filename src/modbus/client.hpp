#pragma once

// A Modbus client bound to one link (TCP or RTU) and one unit id.
//
// Every request waits at most the client's time limit for its answer and ends with a value or an Error:
// ErrorKind::exception carries the device's exception code (any 0-255); timeout, transport, protocol and
// request_too_large carry a message text. A failed request leaves the client usable.
// A client is used by one thread at a time; destroying it closes its socket or serial line.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "modbus/error.hpp"
#include "modbus/link.hpp"

namespace korvane::modbus {

class Client {
 public:
  Client(std::unique_ptr<Link> link, std::uint8_t unit, std::chrono::milliseconds timeout);

  // The unit id that every request addresses; 0-255 are all sent as they are.
  std::uint8_t slave() const { return unit_; }
  void set_slave(std::uint8_t unit) { unit_ = unit; }

  // The time limit of each request, from sending until the whole answer is in.
  std::chrono::milliseconds timeout() const { return timeout_; }
  void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

  // Reads send address and count as asked (count 0, counts over the protocol's limits and ranges past
  // 65535 included). Coils and discrete inputs yield exactly `count` states.
  Result<std::vector<bool>> read_coils(std::uint16_t address, std::uint16_t count);
  Result<std::vector<bool>> read_discrete_inputs(std::uint16_t address, std::uint16_t count);
  Result<std::vector<std::uint16_t>> read_holding_registers(std::uint16_t address, std::uint16_t count);
  Result<std::vector<std::uint16_t>> read_input_registers(std::uint16_t address, std::uint16_t count);

  // Writes succeed on an answer with the request's function code; what it echoes is not compared.
  // The multiple writes refuse, before sending, more than 1,976 coils or 123 registers
  // (ErrorKind::request_too_large, "request PDU size exceeded"); an empty list is sent as it is.
  Status write_single_coil(std::uint16_t address, bool on);
  Status write_single_register(std::uint16_t address, std::uint16_t value);
  Status write_multiple_coils(std::uint16_t address, const std::vector<bool>& states);
  Status write_multiple_registers(std::uint16_t address, std::span<const std::uint16_t> values);

 private:
  Result<std::vector<bool>> read_bits(FunctionCode function, std::uint16_t address, std::uint16_t count);
  Result<std::vector<std::uint16_t>> read_words(FunctionCode function, std::uint16_t address,
                                                std::uint16_t count);
  Status write(FunctionCode function, const Pdu& request);

  std::unique_ptr<Link> link_;
  std::uint8_t unit_;
  std::chrono::milliseconds timeout_;
};

}  // namespace korvane::modbus
