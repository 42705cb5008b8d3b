/*
 * Translates between requests or answers and their PDU bytes, with 16-bit values high byte first.
 * The encoders build on header(). The decoders call check_function() before anything else, so an
 * exception response surfaces as its typed error and is not mistaken for a malformed answer. Read
 * answers then have their byte count compared with the bytes present, and after that with the
 * count requested. No state is kept between calls.
 */
#include "modbus/pdu.hpp"

#include <string>

namespace korvane::modbus {
namespace {

constexpr std::uint8_t kExceptionFlag = 0x80;
// Function code, two address bytes and two bytes of value or quantity.
constexpr std::size_t kWriteAnswerSize = 5;

void put_u16(Pdu& pdu, std::uint16_t value) {
  pdu.push_back(static_cast<std::uint8_t>(value >> 8));
  pdu.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Does no bounds check: the caller must make sure that at + 1 lies inside `bytes`.
std::uint16_t get_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// The five bytes that start the requests built here; `second` is a count for reads and multiple
// writes, a value for single writes.
Pdu header(FunctionCode function, std::uint16_t address, std::uint16_t second) {
  Pdu pdu{static_cast<std::uint8_t>(function)};
  put_u16(pdu, address);
  put_u16(pdu, second);
  return pdu;
}

// Checks the function code of an answer; an exception response becomes its typed error.
Status check_function(std::span<const std::uint8_t> answer, FunctionCode function) {
  const auto expected = static_cast<std::uint8_t>(function);
  if (answer.empty()) return Err{Error::protocol("empty answer")};
  // An exception to function 3 arrives as 0x83. This test must precede the mismatch test below,
  // which would report it as a protocol error.
  if (answer[0] == (expected | kExceptionFlag)) {
    if (answer.size() != 2) {
      return Err{
          Error::protocol("exception answer of " + std::to_string(answer.size()) + " bytes, expected 2")};
    }
    return Err{Error::exception(answer[1])};
  }
  if (answer[0] != expected) {
    return Err{Error::protocol("answer for function code " + std::to_string(answer[0]) +
                               " to a request with function code " + std::to_string(expected))};
  }
  return ok();
}

// The data bytes after the byte count of a read answer.
Result<std::span<const std::uint8_t>> read_answer_data(std::span<const std::uint8_t> answer,
                                                       FunctionCode function) {
  if (auto checked = check_function(answer, function); !checked) return Err{checked.take_error()};
  if (answer.size() < 2) return Err{Error::protocol("answer without byte count")};
  const std::size_t byte_count = answer[1];
  // The size check above keeps this subtraction from wrapping around.
  if (answer.size() - 2 != byte_count) {
    return Err{Error::protocol("answer with byte count " + std::to_string(byte_count) + " carries " +
                               std::to_string(answer.size() - 2) + " data bytes")};
  }
  // The result is a view into `answer`, so it must not outlive the caller's bytes.
  return answer.subspan(2);
}

}  // namespace

Pdu encode_read_request(FunctionCode function, std::uint16_t address, std::uint16_t count) {
  return header(function, address, count);
}

Pdu encode_write_single(FunctionCode function, std::uint16_t address, std::uint16_t value) {
  return header(function, address, value);
}

Result<Pdu> encode_write_multiple_coils(std::uint16_t address, const std::vector<bool>& states) {
  const std::size_t byte_count = (states.size() + 7) / 8;
  // Six bytes precede the data: function code, address, quantity and byte count. That leaves 247
  // data bytes, or 1976 coils, which also keeps the byte count within one byte and the quantity
  // within 16 bits for the casts below.
  if (6 + byte_count > kMaxRequestPdu) return Err{Error::request_too_large()};
  Pdu pdu = header(FunctionCode::write_multiple_coils, address, static_cast<std::uint16_t>(states.size()));
  pdu.push_back(static_cast<std::uint8_t>(byte_count));
  pdu.resize(pdu.size() + byte_count, 0);
  for (std::size_t i = 0; i < states.size(); ++i) {
    // Coils fill each byte from the lowest bit: coil 9 lands in pdu[7], bit 1. Unused high bits of
    // the last byte stay zero.
    if (states[i]) pdu[6 + i / 8] |= static_cast<std::uint8_t>(1U << (i % 8));
  }
  return pdu;
}

Result<Pdu> encode_write_multiple_registers(std::uint16_t address, std::span<const std::uint16_t> values) {
  const std::size_t byte_count = values.size() * 2;
  // 123 registers give 6 + 246 = 252 bytes and pass; 124 give 254 and are refused.
  if (6 + byte_count > kMaxRequestPdu) return Err{Error::request_too_large()};
  Pdu pdu =
      header(FunctionCode::write_multiple_registers, address, static_cast<std::uint16_t>(values.size()));
  pdu.push_back(static_cast<std::uint8_t>(byte_count));
  for (const std::uint16_t value : values)
    put_u16(pdu, value);
  return pdu;
}

// RtuLink also calls this before decoding, to discard frames whose size does not match the
// request.
Status check_read_byte_count(FunctionCode function, std::uint16_t count, std::size_t byte_count) {
  const bool bits = function == FunctionCode::read_coils || function == FunctionCode::read_discrete_inputs;
  // Ten coils need (10 + 7) / 8 = 2 bytes, ten registers 20.
  const std::size_t needed = bits ? (std::size_t{count} + 7) / 8 : 2 * std::size_t{count};
  if (byte_count == needed) return ok();
  // For bits this is the capacity of the bytes received, padding included: 3 bytes read as "24
  // states".
  const std::string carried =
      bits ? std::to_string(byte_count * 8) + " states"
           : std::to_string(byte_count / 2) + (byte_count == 2 ? " register" : " registers");
  return Err{
      Error::wrong_quantity("answer carries " + carried + ", " + std::to_string(count) + " requested")};
}

Result<std::vector<bool>> decode_bits_answer(std::span<const std::uint8_t> answer, FunctionCode function,
                                             std::uint16_t count) {
  auto data = read_answer_data(answer, function);
  if (!data) return Err{data.take_error()};
  if (auto fits = check_read_byte_count(function, count, data->size()); !fits) return Err{fits.take_error()};
  // Sized by the request and not by the data, so padding bits in the last byte are dropped.
  std::vector<bool> states(count);
  for (std::size_t i = 0; i < count; ++i)
    states[i] = (((*data)[i / 8] >> (i % 8)) & 1U) != 0;
  return states;
}

Result<std::vector<std::uint16_t>> decode_registers_answer(std::span<const std::uint8_t> answer,
                                                           FunctionCode function, std::uint16_t count) {
  auto data = read_answer_data(answer, function);
  if (!data) return Err{data.take_error()};
  // Must come before the quantity check, which would report an odd count as wrong_quantity and
  // round half a register away in its text.
  if (data->size() % 2 != 0) {
    return Err{Error::protocol("answer with an odd byte count " + std::to_string(data->size()))};
  }
  if (auto fits = check_read_byte_count(function, count, data->size()); !fits) return Err{fits.take_error()};
  std::vector<std::uint16_t> words(data->size() / 2);
  for (std::size_t i = 0; i < words.size(); ++i)
    words[i] = get_u16(*data, 2 * i);
  return words;
}

Status decode_write_answer(std::span<const std::uint8_t> answer, FunctionCode function) {
  if (auto checked = check_function(answer, function); !checked) return checked;
  if (answer.size() != kWriteAnswerSize) {
    return Err{Error::protocol("write answer of " + std::to_string(answer.size()) + " bytes, expected " +
                               std::to_string(kWriteAnswerSize))};
  }
  return ok();
}

}  // namespace korvane::modbus
