// Reads and writes through the dispatcher against every peer, over TCP and RTU.

#include <gtest/gtest.h>

#include "command_peers.hpp"

namespace korvane::connection_tests {
namespace {

// Runs the register and coil commands through a fresh Backend against one peer, chosen by the test
// parameter. SetUp links to that peer, so a call without a connection id goes to this link, while
// id_ lets a test name the same link outright. Tests compare the answer or the exact error text,
// and after a write they read the same table back from the device. Refusals that must not reach
// the device are checked by comparing request counts taken before and after.
class RegisterAccessTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    peer_ = CommandPeer::make(GetParam());
    id_ = open_link(backend_, *peer_);
  }

  // How many requests reached the peer, where it can tell.
  std::optional<std::size_t> received() {
    // A peer without a libmodbus server gives nullopt. Comparing two such results then holds
    // without proving anything, and a check for an exact increase needs an "if (before)" guard.
    auto* server = peer_->libmodbus();
    return server != nullptr ? std::optional(server->requests_received()) : std::nullopt;
  }

  // Holding registers start out holding their own address, so 10, 11, 12 shows that the link still
  // pairs replies with requests. A test that calls this must leave registers 10 to 12 as they
  // were.
  void expect_link_works() {
    EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 10, 3)), {10, 11, 12}));
  }

  Backend backend_;
  std::unique_ptr<CommandPeer> peer_;
  std::string id_;
};

TEST_P(RegisterAccessTest, ReadsEachTable) {
  // Ten coils travel in two bytes; the six surplus bits are dropped.
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(1, 0, 10)), {1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
  // Of addresses 1 to 5 just address 3 is set, so it must come third; a start shifted by one would
  // move it.
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(2, 1, 5)), {0, 0, 1, 0, 0}));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 5, 2)), {5, 6}));
  // 125 registers, or 250 data bytes, is the most that one Modbus read returns.
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 0, 125, id_)), counting(0, 125)));
  // Input registers count down from 65535: address 4 holds 65535 - 4 = 65531. A read that strayed
  // into the holding table would give 4 and 5.
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(4, 4, 2)), {65531, 65530}));
}

TEST_P(RegisterAccessTest, ExceptionAnswersAreNamed) {
  struct Case {
    std::string command;
    Json args;
    std::string error;
  };
  // Addresses 1099 and 1100 sit on either side of the edge between the two exceptions. Code 7
  // shows that an exception without a name here still reaches the caller by its number.
  const Case cases[] = {
      {"read_registers", read_args(3, 1000, 2), "Modbus exception: IllegalDataAddress"},
      {"read_registers", read_args(1, 1099, 1), "Modbus exception: IllegalDataAddress"},
      {"read_registers", read_args(4, 1100, 1), "Modbus exception: Custom(7)"},
      {"read_registers", read_args(2, 1150, 3), "Modbus exception: Custom(7)"},
      {"write_single_coil", {{"address", 1000}, {"value", true}}, "Modbus exception: IllegalDataAddress"},
      {"write_single_register", {{"address", 1100}, {"value", 5}}, "Modbus exception: Custom(7)"},
      {"write_multiple_registers",
       {{"address", 1001}, {"values", {1, 2}}},
       "Modbus exception: IllegalDataAddress"},
      {"write_multiple_coils", {{"address", 1101}, {"values", {true}}}, "Modbus exception: Custom(7)"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(fails_with(backend_.call(c.command, c.args), c.error)) << c.command << " " << c.args.dump();
  }
  // An exception is a complete answer, so the link has to outlive all of these.
  expect_link_works();
}

TEST_P(RegisterAccessTest, OtherFunctionCodesAreRefusedWithoutSending) {
  const auto before = received();
  // 5, 6, 15 and 16 are real Modbus functions, but they write; 0 and 255 are the ends of the byte.
  for (const int code : {0, 5, 6, 15, 16, 255}) {
    EXPECT_TRUE(fails_with(backend_.call("read_registers", read_args(static_cast<std::uint8_t>(code), 0, 1)),
                           "Unsupported function code: " + std::to_string(code)));
  }
  EXPECT_EQ(received(), before);
  expect_link_works();
}

TEST_P(RegisterAccessTest, WritesReachTheDevice) {
  // Coils at even addresses start on and those at odd ones off, so both writes flip their coil: 20
  // to 23 go from 1, 0, 1, 0 to 1, 1, 0, 0.
  EXPECT_TRUE(answers(backend_.call("write_single_coil", {{"address", 21}, {"value", true}}), nullptr));
  EXPECT_TRUE(
      answers(backend_.call("write_single_coil", {{"address", 22}, {"value", false}, {"connectionId", id_}}),
              nullptr));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(1, 20, 4)), {1, 1, 0, 0}));

  // The largest 16-bit value goes between two untouched neighbours, so a write that hit the wrong
  // address or spilled over would show in the read.
  EXPECT_TRUE(answers(backend_.call("write_single_register", {{"address", 30}, {"value", 65535}}), nullptr));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 29, 3)), {29, 65535, 31}));

  // Nine states need a second byte, with the last state alone in its lowest bit.
  const std::vector<bool> states{true, true, false, true, false, false, true, true, true};
  EXPECT_TRUE(answers(backend_.call("write_multiple_coils", {{"address", 51}, {"values", states}}), nullptr));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(1, 51, 9)), {1, 1, 0, 1, 0, 0, 1, 1, 1}));

  // 123 registers is the most that one request carries.
  const auto values = counting(40000, 123);
  // A null connectionId counts as none given and picks the current link. The values 40000 to 40122
  // differ from what registers 200 to 322 held, and lie above the signed 16-bit range.
  EXPECT_TRUE(answers(backend_.call("write_multiple_registers",
                                    {{"address", 200}, {"values", values}, {"connectionId", nullptr}}),
                      nullptr));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 200, 123)), values));
}

TEST_P(RegisterAccessTest, RequestsOverTheSizeLimitAreRefusedWithoutSending) {
  // 1,976 coils still fit one request; the device holds to the protocol's 1,968 and refuses them.
  const auto before = received();
  // 1,976 coils pack into 247 bytes; with function, address, quantity and byte count (6 bytes)
  // that makes 253, the largest Modbus PDU.
  EXPECT_TRUE(fails_with(
      backend_.call("write_multiple_coils", {{"address", 2000}, {"values", std::vector<bool>(1976, true)}}),
      "Modbus exception: IllegalDataValue"));
  if (before) {
    EXPECT_EQ(received(), *before + 1);
  }

  // The baseline is taken again here because the request before it did go out.
  const auto after_one = received();
  // One more coil starts a 248th data byte, so the PDU would be 254 bytes.
  EXPECT_TRUE(fails_with(
      backend_.call("write_multiple_coils", {{"address", 2000}, {"values", std::vector<bool>(1977, true)}}),
      "Write coils failed: request PDU size exceeded"));
  // 124 registers take 248 bytes, which again makes 254 with the 6 bytes in front; 123 stop at
  // 252.
  EXPECT_TRUE(fails_with(backend_.call("write_multiple_registers",
                                       {{"address", 0}, {"values", std::vector<std::uint16_t>(124, 9)}}),
                         "Write registers failed: request PDU size exceeded"));
  EXPECT_EQ(received(), after_one);
  expect_link_works();
}

// An empty list is no error on the calling side: a request with quantity zero goes out, and the
// refusal comes back as the device's own exception.
TEST_P(RegisterAccessTest, EmptyWritesAreSentAndTheDeviceDecides) {
  const auto before = received();
  EXPECT_TRUE(
      fails_with(backend_.call("write_multiple_registers", {{"address", 0}, {"values", Json::array()}}),
                 "Modbus exception: IllegalDataValue"));
  EXPECT_TRUE(fails_with(backend_.call("write_multiple_coils", {{"address", 0}, {"values", Json::array()}}),
                         "Modbus exception: IllegalDataValue"));
  if (before) {
    EXPECT_EQ(received(), *before + 2);
  }
  expect_link_works();
}

// The peer name doubles as the test name's suffix, so a new entry must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Peers, RegisterAccessTest,
                         ::testing::Values("libmodbus_tcp", "libmodbus_rtu", "pymodbus_tcp", "pymodbus_rtu"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace korvane::connection_tests
