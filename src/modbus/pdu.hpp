#pragma once

// Request encoding and answer decoding of the Modbus application protocol, independent of the framing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "modbus/error.hpp"

namespace korvane::modbus {

enum class FunctionCode : std::uint8_t {
  read_coils = 1,
  read_discrete_inputs = 2,
  read_holding_registers = 3,
  read_input_registers = 4,
  write_single_coil = 5,
  write_single_register = 6,
  write_multiple_coils = 15,
  write_multiple_registers = 16,
};

using Pdu = std::vector<std::uint8_t>;

inline constexpr std::size_t kMaxRequestPdu = 253;
// An answer PDU as its byte count allows: function code, byte count and 255 data bytes.
inline constexpr std::size_t kMaxAnswerPdu = 257;

// Reads are encoded as asked: no cap on the count and no check of the address range.
Pdu encode_read_request(FunctionCode function, std::uint16_t address, std::uint16_t count);
// Function 5 (value 0xFF00 for on, 0x0000 for off) or 6.
Pdu encode_write_single(FunctionCode function, std::uint16_t address, std::uint16_t value);
// Fails with ErrorKind::request_too_large when the PDU would exceed kMaxRequestPdu.
Result<Pdu> encode_write_multiple_coils(std::uint16_t address, const std::vector<bool>& states);
Result<Pdu> encode_write_multiple_registers(std::uint16_t address, std::span<const std::uint16_t> values);

// Whether a read answer's byte count is what a read of `count` takes: ceil(count / 8) bytes for coils and
// discrete inputs, 2 * count for registers. The error says what came and what was asked.
Status check_read_byte_count(FunctionCode function, std::uint16_t count, std::size_t byte_count);

// The answer to a read of coils or discrete inputs: exactly `count` states.
Result<std::vector<bool>> decode_bits_answer(std::span<const std::uint8_t> answer, FunctionCode function,
                                             std::uint16_t count);
// The answer to a read of `count` holding or input registers: its words.
Result<std::vector<std::uint16_t>> decode_registers_answer(std::span<const std::uint8_t> answer,
                                                           FunctionCode function, std::uint16_t count);
// The answer to a write; the echoed address, value or quantity is not compared with the request.
Status decode_write_answer(std::span<const std::uint8_t> answer, FunctionCode function);

}  // namespace korvane::modbus
