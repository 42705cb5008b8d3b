#include "modbus/client.hpp"

namespace korvane::modbus {

Client::Client(std::unique_ptr<Link> link, std::uint8_t unit, std::chrono::milliseconds timeout)
    : link_(std::move(link)), unit_(unit), timeout_(timeout) {}

Result<std::vector<bool>> Client::read_bits(FunctionCode function, std::uint16_t address,
                                            std::uint16_t count) {
  auto answer = link_->transact(unit_, encode_read_request(function, address, count), timeout_);
  if (!answer) return Err{answer.take_error()};
  return decode_bits_answer(*answer, function, count);
}

Result<std::vector<std::uint16_t>> Client::read_words(FunctionCode function, std::uint16_t address,
                                                      std::uint16_t count) {
  auto answer = link_->transact(unit_, encode_read_request(function, address, count), timeout_);
  if (!answer) return Err{answer.take_error()};
  return decode_registers_answer(*answer, function, count);
}

Status Client::write(FunctionCode function, const Pdu& request) {
  auto answer = link_->transact(unit_, request, timeout_);
  if (!answer) return Err{answer.take_error()};
  return decode_write_answer(*answer, function);
}

Result<std::vector<bool>> Client::read_coils(std::uint16_t address, std::uint16_t count) {
  return read_bits(FunctionCode::read_coils, address, count);
}

Result<std::vector<bool>> Client::read_discrete_inputs(std::uint16_t address, std::uint16_t count) {
  return read_bits(FunctionCode::read_discrete_inputs, address, count);
}

Result<std::vector<std::uint16_t>> Client::read_holding_registers(std::uint16_t address,
                                                                  std::uint16_t count) {
  return read_words(FunctionCode::read_holding_registers, address, count);
}

Result<std::vector<std::uint16_t>> Client::read_input_registers(std::uint16_t address, std::uint16_t count) {
  return read_words(FunctionCode::read_input_registers, address, count);
}

Status Client::write_single_coil(std::uint16_t address, bool on) {
  return write(FunctionCode::write_single_coil,
               encode_write_single(FunctionCode::write_single_coil, address, on ? 0xFF00 : 0x0000));
}

Status Client::write_single_register(std::uint16_t address, std::uint16_t value) {
  return write(FunctionCode::write_single_register,
               encode_write_single(FunctionCode::write_single_register, address, value));
}

Status Client::write_multiple_coils(std::uint16_t address, const std::vector<bool>& states) {
  auto request = encode_write_multiple_coils(address, states);
  if (!request) return Err{request.take_error()};
  return write(FunctionCode::write_multiple_coils, *request);
}

Status Client::write_multiple_registers(std::uint16_t address, std::span<const std::uint16_t> values) {
  auto request = encode_write_multiple_registers(address, values);
  if (!request) return Err{request.take_error()};
  return write(FunctionCode::write_multiple_registers, *request);
}

}  // namespace korvane::modbus
