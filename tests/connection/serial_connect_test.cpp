// connect_rtu and connect_ascii through the dispatcher on pseudo-terminals.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <mutex>

#include "command_peers.hpp"
#include "modbus/unique_fd.hpp"

namespace korvane::connection_tests {
namespace {

// Opens RTU and ASCII links on pseudo-terminals served by a libmodbus peer, and checks what a link
// reports, which settings and frames reach the line, and which opens are refused. line_args spells
// out each serial setting for the tests that vary them; the others use serial_args. A new link
// becomes current, so a read without an id right after opening shows that it carries traffic. A
// port can be held by one link at a time, so loops that reopen the same path disconnect at the end
// of each round.
Json line_args(const std::string& path, std::uint32_t baud, int data_bits, const std::string& parity,
               int stop_bits, std::uint8_t unit = 1) {
  return {{"portName", path}, {"baudRate", baud},      {"dataBits", data_bits},
          {"parity", parity}, {"stopBits", stop_bits}, {"slaveId", unit}};
}

class SerialConnectTest : public ::testing::Test {
 protected:
  void SetUp() override { peer_ = filled_libmodbus_rtu(); }

  const std::string& path() const { return peer_->client_path(); }

  // The one link's listed form.
  Json only_listed() {
    // Callers must have exactly one link open. With an empty list the size check fails and a null
    // value is returned, so that element 0 is not touched.
    auto listed = backend_.call("list_connections");
    EXPECT_TRUE(listed) << listed.error();
    EXPECT_EQ(listed->size(), 1U) << listed->dump();
    return listed->empty() ? Json() : (*listed)[0];
  }

  Backend backend_;
  std::unique_ptr<test_peers::LibmodbusPeer> peer_;
};

TEST_F(SerialConnectTest, DetailsShowTheStoredSettings) {
  struct Case {
    std::string command;
    std::uint32_t baud;
    int data_bits;
    std::string parity;
    int stop_bits;
    std::string details;  // after the port name
  };
  // Parity is matched as a whole word in any letter case: "eVEN" gives E, while "E", "o", " odd"
  // with its space and "Mark" all fall back to N. Stop bits are shown as given, even 0 or 3. So
  // connect_ascii with 9600, 7, "ODD", 2 shows " @ 9600-8O2 (ASCII)".
  const Case cases[] = {
      {"connect_rtu", 9600, 8, "None", 1, " @ 9600-8N1"},
      {"connect_rtu", 9600, 8, "ODD", 2, " @ 9600-8O2"},
      {"connect_rtu", 9600, 8, "odd", 1, " @ 9600-8O1"},
      {"connect_rtu", 19200, 8, "Odd", 1, " @ 19200-8O1"},
      {"connect_rtu", 9600, 8, "o", 1, " @ 9600-8N1"},
      {"connect_rtu", 9600, 8, "Even", 1, " @ 9600-8E1"},
      {"connect_rtu", 9600, 8, "eVEN", 1, " @ 9600-8E1"},
      {"connect_rtu", 9600, 8, "E", 1, " @ 9600-8N1"},
      {"connect_rtu", 9600, 8, "N", 1, " @ 9600-8N1"},
      {"connect_rtu", 9600, 8, "", 1, " @ 9600-8N1"},
      {"connect_rtu", 9600, 8, " odd", 1, " @ 9600-8N1"},
      {"connect_rtu", 9600, 8, "Mark", 3, " @ 9600-8N3"},
      {"connect_rtu", 9600, 8, "None", 0, " @ 9600-8N0"},
      // The data bits are not kept: seven still shows as eight.
      {"connect_rtu", 9600, 7, "Even", 1, " @ 9600-8E1"},
      {"connect_rtu", 4000000, 8, "None", 1, " @ 4000000-8N1"},
      {"connect_ascii", 19200, 8, "Even", 1, " @ 19200-8E1 (ASCII)"},
      {"connect_ascii", 9600, 7, "ODD", 2, " @ 9600-8O2 (ASCII)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " " + std::to_string(c.data_bits) + " '" + c.parity + "' " +
                 std::to_string(c.stop_bits));
    // Unit 3 differs from the default of 1, so the slave_id below shows that the argument was
    // passed on.
    const auto id =
        open_link(backend_, c.command, line_args(path(), c.baud, c.data_bits, c.parity, c.stop_bits, 3));
    const Json info{{"id", id},
                    {"conn_type", c.command == "connect_rtu" ? "rtu" : "ascii"},
                    {"details", path() + c.details},
                    {"slave_id", 3},
                    {"status", "connected"}};
    EXPECT_EQ(only_listed(), info);
    // Needed before the next round: the port would still be held, and only_listed() expects a
    // single link.
    EXPECT_TRUE(answers(backend_.call("disconnect"), nullptr));
  }
}

// The settings land on the line itself, read back from the terminal (root may open it beside the link). A pty
// forces eight data bits and clears the parity enable, so of these it keeps the stop bits and the odd flag.
TEST_F(SerialConnectTest, TheLineGetsTheAskedStopBitsAndParity) {
  struct Case {
    int data_bits;
    std::string parity;
    int stop_bits;
    bool odd;
    bool two_stop_bits;
  };
  // Only a stop bit count of 2 sets two stop bits; 0 and 3 leave one on the line, though the
  // details text shows the number asked for. Data bits of 0, 5 or 9 do not make the open fail.
  const Case cases[] = {
      {7, "ODD", 2, true, true}, {8, "odd", 1, true, false},   {8, "Even", 2, false, true},
      {5, "o", 0, false, false}, {0, "None", 3, false, false}, {9, "oDd", 2, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.data_bits) + " '" + c.parity + "' " + std::to_string(c.stop_bits));
    open_link(backend_, "connect_rtu", line_args(path(), 9600, c.data_bits, c.parity, c.stop_bits));
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for a carrier. The descriptor closes at the end of each round.
    const modbus::UniqueFd beside(::open(path().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    // The skip leaves the whole test, not just this case.
    if (!beside.valid()) GTEST_SKIP() << "the held terminal cannot be opened beside the link (not root)";
    termios settings{};
    ASSERT_EQ(::tcgetattr(beside.get(), &settings), 0);
    // PARODD is clear for even parity and for none alike, so "Even" and "None" look the same in
    // this check.
    EXPECT_EQ((settings.c_cflag & PARODD) != 0, c.odd);
    EXPECT_EQ((settings.c_cflag & CSTOPB) != 0, c.two_stop_bits);
    // Hardware flow control must be off, or sending could wait for a signal that a three-wire
    // device does not give.
    EXPECT_EQ(settings.c_cflag & CRTSCTS, 0U);
    EXPECT_TRUE(answers(backend_.call("disconnect"), nullptr));
  }
}

TEST_F(SerialConnectTest, AsciiLinksSendTheFramesOfRtuLinks) {
  std::vector<std::vector<std::uint8_t>> frames;
  std::mutex frames_mutex;
  // The handler refers to locals of this test while peer_ lives longer than the body, so the peer
  // must get no request once the body ends; both links are closed by then. The lock covers calls
  // that arrive on another thread than the test's.
  peer_->set_behaviour([&](const test_peers::PeerRequest& request) {
    const std::lock_guard lock(frames_mutex);
    frames.push_back(request.adu);
    // The normal reply lets the commands succeed while their frames are recorded.
    return test_peers::PeerReply::normal();
  });
  for (const std::string command : {"connect_rtu", "connect_ascii"}) {
    open_link(backend_, command, line_args(path(), 19200, 8, "Even", 1));
    EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 10, 2)), {10, 11}));
    EXPECT_TRUE(answers(backend_.call("write_single_coil", {{"address", 7}, {"value", true}}), nullptr));
    EXPECT_TRUE(answers(backend_.call("disconnect"), nullptr));
  }
  const std::lock_guard lock(frames_mutex);
  // Two requests for each command: 0 and 1 come from the RTU link, 2 and 3 from the ASCII link. A
  // repeated request would break this count and the pairing below.
  ASSERT_EQ(frames.size(), 4U);
  EXPECT_EQ(frames[0], frames[2]);
  EXPECT_EQ(frames[1], frames[3]);
  // Unit id, function, address, count and CRC: no colon, no LRC, no CR LF.
  EXPECT_EQ(frames[2], (std::vector<std::uint8_t>{0x01, 0x03, 0x00, 0x0A, 0x00, 0x02, 0xE4, 0x09}));
}

TEST_F(SerialConnectTest, ASecondOpenOfAHeldPortFailsAndTheFirstLinkKeepsWorking) {
  const auto first = open_link(backend_, "connect_rtu", serial_args(path()));
  // Both commands are tried because the port is held against either kind of link.
  for (const std::string command : {"connect_rtu", "connect_ascii"}) {
    EXPECT_TRUE(fails_with(
        backend_.call(command, serial_args(path(), 2)),
        "Failed to open serial port: " + path() + ": port is in use (Resource temporarily unavailable)"));
  }
  // A refused open must add no entry and must not change the current link, which the read without
  // an id then uses.
  EXPECT_EQ(only_listed()["id"], first);
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 3, 2)), {3, 4}));
}

TEST_F(SerialConnectTest, APortThatIsNotThereIsReported) {
  EXPECT_TRUE(fails_with(backend_.call("connect_rtu", serial_args("/dev/korvane-no-such-port")),
                         "Failed to open serial port: /dev/korvane-no-such-port: No such file or directory"));
  // A link is registered only once its port is open, so the failure leaves the list empty and
  // nothing current.
  EXPECT_TRUE(answers(backend_.call("list_connections"), Json::array()));
  EXPECT_TRUE(answers(backend_.call("get_connection_status"), "disconnected"));
}

// The part before the NUL names a real port, which must not be opened in place of the one named.
TEST_F(SerialConnectTest, APortNameWithANulCharacterIsRefusedAndOpensNothing) {
  // The NUL is added as a counted string, since one inside a plain literal would end the text
  // there.
  const std::string named = path() + std::string(1, '\0') + "1";
  for (const std::string command : {"connect_rtu", "connect_ascii"}) {
    // The error repeats the full name, including the NUL and the "1" after it.
    EXPECT_TRUE(fails_with(backend_.call(command, serial_args(named)),
                           "Failed to open serial port: " + named + ": the name holds a NUL character"));
  }
  EXPECT_TRUE(answers(backend_.call("list_connections"), Json::array()));
  // The real port can still be opened afterwards, so the refused attempts did not leave it held.
  open_link(backend_, "connect_rtu", serial_args(path()));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 3, 2)), {3, 4}));
}

TEST_F(SerialConnectTest, TwoPortsGiveTwoLinksWithTheSecondCurrent) {
  const auto other = filled_libmodbus_rtu();
  // Register 0 holds 0 on the fixture's peer, so 4242 tells which device answered.
  other->set_holding_registers(0, {4242});
  const auto first = open_link(backend_, "connect_rtu", serial_args(path()));
  const auto second = open_link(backend_, "connect_ascii", serial_args(other->client_path()));
  EXPECT_NE(first, second);
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 0, 1)), {4242}));
  // The first link still reaches its own device by id, although the second is now current and of
  // the other kind.
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 0, 1, first)), {0}));
}

}  // namespace
}  // namespace korvane::connection_tests
