// Request encodings against the examples of the Modbus application protocol, and the answers' edges.

#include <gtest/gtest.h>

#include "modbus/pdu.hpp"

namespace korvane::modbus_tests {
namespace {

using modbus::FunctionCode;
using modbus::Pdu;

TEST(Pdu, RequestsAreEncodedAsTheProtocolShowsThem) {
  EXPECT_EQ(modbus::encode_read_request(FunctionCode::read_coils, 19, 19),
            (Pdu{0x01, 0x00, 0x13, 0x00, 0x13}));
  EXPECT_EQ(modbus::encode_write_single(FunctionCode::write_single_coil, 172, 0xFF00),
            (Pdu{0x05, 0x00, 0xAC, 0xFF, 0x00}));
  auto coils = modbus::encode_write_multiple_coils(
      19, {true, false, true, true, false, false, true, true, true, false});
  ASSERT_TRUE(coils);
  EXPECT_EQ(*coils, (Pdu{0x0F, 0x00, 0x13, 0x00, 0x0A, 0x02, 0xCD, 0x01}));
  const std::uint16_t values[] = {0x000A, 0x0102};
  auto registers = modbus::encode_write_multiple_registers(1, values);
  ASSERT_TRUE(registers);
  EXPECT_EQ(*registers, (Pdu{0x10, 0x00, 0x01, 0x00, 0x02, 0x04, 0x00, 0x0A, 0x01, 0x02}));
}

TEST(Pdu, CoilStatesAreExactlyTheRequestedCount) {
  // Ten coils travel in two bytes; the six surplus bits of the last are set here and must be dropped.
  auto states = modbus::decode_bits_answer(Pdu{0x01, 0x02, 0x55, 0xFD}, FunctionCode::read_coils, 10);
  ASSERT_TRUE(states) << states.error().message;
  EXPECT_EQ(*states, (std::vector<bool>{true, false, true, false, true, false, true, false, true, false}));

  auto too_few = modbus::decode_bits_answer(Pdu{0x02, 0x01, 0xFF}, FunctionCode::read_discrete_inputs, 9);
  ASSERT_FALSE(too_few);
  EXPECT_EQ(too_few.error().message, "answer carries 8 states, 9 requested");
}

TEST(Pdu, WriteAnswersAreNotComparedWithTheRequest) {
  // The echoed address and quantity differ from anything asked: only the function code counts.
  EXPECT_TRUE(
      modbus::decode_write_answer(Pdu{0x10, 0xFF, 0xFF, 0x00, 0x00}, FunctionCode::write_multiple_registers));
  auto exception = modbus::decode_write_answer(Pdu{0x86, 0xFF}, FunctionCode::write_single_register);
  ASSERT_FALSE(exception);
  EXPECT_EQ(exception.error().kind, modbus::ErrorKind::exception);
  EXPECT_EQ(exception.error().exception_code, 255);
}

}  // namespace
}  // namespace korvane::modbus_tests
