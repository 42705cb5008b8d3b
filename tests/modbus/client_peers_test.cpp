// The client against real peers (libmodbus and pymodbus, over TCP and over RTU on a pty).

#include <gtest/gtest.h>

#include <numeric>

#include <thread>

#include "modbus/serial_port.hpp"
#include "peer_harness.hpp"

namespace korvane::modbus_tests {
namespace {

using modbus::ErrorKind;
using Clock = std::chrono::steady_clock;

// Holding registers in the peers' pattern hold their own address, so counting(10, 3), which is 10,
// 11, 12, is also the expected result of reading three registers from address 10.
std::vector<std::uint16_t> counting(std::uint16_t first, std::size_t count) {
  std::vector<std::uint16_t> values(count);
  std::iota(values.begin(), values.end(), first);
  return values;
}

// The parameter names the peer and its transport, and each test runs once for every name listed at
// the end of the file. The client is optional because it can only be made once the harness is up.
class ClientPeerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    harness_ = make_harness(GetParam());
    client_.emplace(harness_->connect());
  }

  // The client still gets the right answer.
  void expect_link_works() {
    // Called after refused or unanswered requests: a leftover byte or a late frame on the link
    // would show up here as an error or as wrong words.
    auto words = client_->read_holding_registers(10, 3);
    ASSERT_TRUE(words) << words.error().message;
    EXPECT_EQ(*words, counting(10, 3));
  }

  // Declared before the client and therefore destroyed after it, so the client goes while its peer
  // still exists.
  std::unique_ptr<PeerHarness> harness_;
  std::optional<modbus::Client> client_;
};

TEST_P(ClientPeerTest, ReadsEachTableAsAsked) {
  auto coils = client_->read_coils(0, 10);
  ASSERT_TRUE(coils) << coils.error().message;
  EXPECT_EQ(*coils, (std::vector<bool>{true, false, true, false, true, false, true, false, true, false}));

  auto inputs = client_->read_discrete_inputs(1, 5);
  ASSERT_TRUE(inputs) << inputs.error().message;
  // Inputs are on at multiples of three. Of the addresses 1 to 5 that is only 3, the third state.
  EXPECT_EQ(*inputs, (std::vector<bool>{false, false, true, false, false}));

  // 125 registers are the most the protocol allows in one read.
  auto holding = client_->read_holding_registers(0, 125);
  ASSERT_TRUE(holding) << holding.error().message;
  EXPECT_EQ(*holding, counting(0, 125));

  auto input = client_->read_input_registers(4, 2);
  ASSERT_TRUE(input) << input.error().message;
  // Input registers count down from 65535, so addresses 4 and 5 hold 65531 and 65530.
  EXPECT_EQ(*input, (std::vector<std::uint16_t>{65531, 65530}));
}

TEST_P(ClientPeerTest, WritesEachKindAndReadsItBack) {
  ASSERT_TRUE(client_->write_single_coil(501, true));
  ASSERT_TRUE(client_->write_single_coil(500, false));
  auto coils = client_->read_coils(500, 2);
  ASSERT_TRUE(coils) << coils.error().message;
  EXPECT_EQ(*coils, (std::vector<bool>{false, true}));

  ASSERT_TRUE(client_->write_single_register(510, 65535));
  // Nine states take a second data byte, so the packing across a byte boundary is covered too.
  const std::vector<bool> states{true, true, false, true, false, false, true, true, true};
  ASSERT_TRUE(client_->write_multiple_coils(520, states));
  auto written_states = client_->read_coils(520, 9);
  ASSERT_TRUE(written_states) << written_states.error().message;
  EXPECT_EQ(*written_states, states);

  const std::vector<std::uint16_t> values{0xBEEF, 0, 1, 0x8000};
  ASSERT_TRUE(client_->write_multiple_registers(511, values));
  // One read spans the single write at 510 and the four words from 511, which shows that neither
  // write touched the other's registers.
  auto words = client_->read_holding_registers(510, 5);
  ASSERT_TRUE(words) << words.error().message;
  EXPECT_EQ(*words, (std::vector<std::uint16_t>{65535, 0xBEEF, 0, 1, 0x8000}));
}

TEST_P(ClientPeerTest, ExceptionAnswersComeBackAsTheirCodes) {
  struct Case {
    std::uint16_t address;
    std::uint8_t code;
  };
  // The peers answer these addresses with the given codes, for reads and writes alike. 200 is not
  // a code the protocol defines, and the client has to hand it on unchanged.
  for (const Case& c : {Case{1000, 2}, Case{1150, 7}, Case{1299, 200}}) {
    SCOPED_TRACE(c.address);
    auto words = client_->read_holding_registers(c.address, 1);
    ASSERT_FALSE(words);
    EXPECT_EQ(words.error().kind, ErrorKind::exception);
    EXPECT_EQ(words.error().exception_code, c.code);
    auto written = client_->write_single_coil(c.address, true);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().exception_code, c.code);
  }
  expect_link_works();
}

// Counts and ranges beyond the protocol's limits are sent; the peer's answer decides.
TEST_P(ClientPeerTest, ReadsOutsideTheProtocolLimitsAreSent) {
  struct Case {
    const char* what;
    std::uint16_t address;
    std::uint16_t count;
    std::uint8_t code;
  };
  // A count of 126 is one above the limit and 0 is below it, so both get code 3. Two registers
  // from 65535 run past the last address, which gets code 2.
  for (const Case& c :
       {Case{"count 126", 0, 126, 3}, Case{"count 0", 0, 0, 3}, Case{"past 65535", 65535, 2, 2}}) {
    SCOPED_TRACE(c.what);
    const auto before = harness_->requests_received();
    auto words = client_->read_holding_registers(c.address, c.count);
    ASSERT_FALSE(words);
    EXPECT_EQ(words.error().kind, ErrorKind::exception) << words.error().message;
    EXPECT_EQ(words.error().exception_code, c.code);
    // Not every harness can count requests; without a count this check is skipped. One request
    // more proves that the client sent the read and did not refuse it itself.
    if (before) {
      EXPECT_EQ(harness_->requests_received(), *before + 1);
    }
  }
  // The protocol allows 2,000 coils in one read.
  auto coils = client_->read_coils(4000, 2001);
  ASSERT_FALSE(coils);
  EXPECT_EQ(coils.error().exception_code, 3);
}

TEST_P(ClientPeerTest, MultipleWritesAreRefusedOnlyPastTheLargestPdu) {
  ASSERT_TRUE(client_->write_multiple_registers(600, counting(1, 123)));
  auto words = client_->read_holding_registers(600, 123);
  ASSERT_TRUE(words) << words.error().message;
  EXPECT_EQ(*words, counting(1, 123));

  // 1,976 coils fit one request; the peers keep to the protocol's 1,968 and answer exception 3.
  auto coils = client_->write_multiple_coils(4000, std::vector<bool>(1976, true));
  ASSERT_FALSE(coils);
  EXPECT_EQ(coils.error().exception_code, 3);

  const auto before = harness_->requests_received();
  // A PDU holds at most 253 bytes, and 6 of them precede the data of a multiple write. 123
  // registers make 252 bytes and 1,976 coils make 253; 124 registers or 1,977 coils would make
  // 254. The unchanged request count below shows that nothing was sent.
  for (const auto& refused : {client_->write_multiple_registers(600, counting(1, 124)),
                              client_->write_multiple_coils(4000, std::vector<bool>(1977, true))}) {
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ErrorKind::request_too_large);
    EXPECT_EQ(refused.error().message, "request PDU size exceeded");
  }
  if (before) {
    EXPECT_EQ(harness_->requests_received(), *before);
  }
  expect_link_works();
}

// libmodbus's RTU server refuses unit ids above 247 and never answers 0 (broadcast): left out here.
class UnitRangeTest : public ClientPeerTest {};

TEST_P(UnitRangeTest, UnitIdsZeroAndTwoHundredFiftyFiveAreAddressed) {
  // These are the two ends of the unit id byte. The client has to address both as given, without
  // refusing or replacing them.
  for (const std::uint8_t unit : {0, 255}) {
    client_->set_slave(unit);
    EXPECT_EQ(client_->slave(), unit);
    auto words = client_->read_holding_registers(7, 1);
    ASSERT_TRUE(words) << "unit " << int{unit} << ": " << words.error().message;
    EXPECT_EQ(*words, counting(7, 1));
  }
}

TEST_P(ClientPeerTest, SilentUnitEndsWithinTheTimeLimitAndTheLinkStaysUsable) {
  const Target silent = harness_->silent();
  client_->set_slave(silent.unit);
  const auto start = Clock::now();
  auto words = client_->read_holding_registers(silent.address, 1);
  const auto took = Clock::now() - start;
  ASSERT_FALSE(words);
  EXPECT_EQ(words.error().kind, ErrorKind::timeout);
  EXPECT_EQ(words.error().message, "no answer within 500 ms");
  // The lower bound catches a client that gives up early; the upper one leaves 250 ms for
  // scheduling delays.
  EXPECT_GE(took, kTestTimeout);
  EXPECT_LT(took, kTestTimeout + std::chrono::milliseconds(250));
  // The silent target may be another unit, so the client has to go back to unit 1 before the link
  // is checked.
  client_->set_slave(1);
  expect_link_works();
}

// The late answer arrives while the next request waits, or before the one after: neither takes it.
TEST_P(ClientPeerTest, LateAnswerIsNeverTakenForALaterRequest) {
  const Target late = harness_->late();
  // Taken before the request goes out, so that the time by which the late answer has arrived can
  // be reckoned from it.
  const auto start = Clock::now();
  client_->set_slave(late.unit);
  auto timed_out = client_->read_holding_registers(late.address, 4);
  ASSERT_FALSE(timed_out);
  EXPECT_EQ(timed_out.error().kind, ErrorKind::timeout);

  client_->set_slave(1);
  // Also four registers, so the late answer would fit in size. Address 20 holds 65535 - 20 =
  // 65515, which the late holding registers would not match.
  auto input = client_->read_input_registers(20, 4);
  ASSERT_TRUE(input) << input.error().message;
  EXPECT_EQ(*input, (std::vector<std::uint16_t>{65515, 65514, 65513, 65512}));

  // Waits until 200 ms after the late answer is due, so that it already lies on the link when the
  // next request is sent. That request uses the same function and count as the late one.
  std::this_thread::sleep_until(start + kLateDelay + std::chrono::milliseconds(200));
  auto holding = client_->read_holding_registers(40, 4);
  ASSERT_TRUE(holding) << holding.error().message;
  EXPECT_EQ(*holding, counting(40, 4));
}

// A suite of its own for the peers that have a serial path. The tests of ClientPeerTest are not
// run again under it.
class SerialPeerTest : public ClientPeerTest {};

TEST_P(SerialPeerTest, SecondOpenOfAHeldPortFailsAndTheFirstLinkKeepsWorking) {
  auto second =
      modbus::open_serial_line(harness_->serial_path(), 115200, 8, "None", 1, std::chrono::seconds(1));
  ASSERT_FALSE(second);
  // The text in brackets is the system's wording for the error, so this comparison depends on the
  // platform's message.
  EXPECT_EQ(second.error(), harness_->serial_path() + ": port is in use (Resource temporarily unavailable)");
  expect_link_works();
}

// The parameter also becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Peers, ClientPeerTest,
                         ::testing::Values("libmodbus_tcp", "libmodbus_rtu", "pymodbus_tcp", "pymodbus_rtu"),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Peers, UnitRangeTest,
                         ::testing::Values("libmodbus_tcp", "pymodbus_tcp", "pymodbus_rtu"),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Peers, SerialPeerTest, ::testing::Values("libmodbus_rtu", "pymodbus_rtu"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace korvane::modbus_tests
