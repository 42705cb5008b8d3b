// Serial lines on pseudo-terminals: the settings as the kernel reports them, and exclusive use.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "modbus/rtu.hpp"
#include "modbus/serial_port.hpp"
#include "termios2_speed.hpp"

namespace korvane::modbus_tests {
namespace {

using modbus::open_serial_line;

class SerialLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[128] = {};
    ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    path_ = name;
  }
  void TearDown() override {
    ::close(master_);
    ::close(slave_);
  }

  termios settings_of(const modbus::SerialLine& line) const {
    termios tio{};
    EXPECT_EQ(::tcgetattr(line.fd(), &tio), 0);
    return tio;
  }

  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

// A pty forces CS8 and clears PARENB whatever it is asked, so seven data bits and "parity on" show only
// in the settings the line was opened with; odd parity and two stop bits the kernel keeps and reports.
TEST_F(SerialLineTest, FramingOptionsAreAppliedAsTheKernelReportsThem) {
  using modbus::Parity;
  struct Case {
    std::uint8_t data_bits;
    const char* parity_text;
    std::uint8_t stop_bits;
    std::uint8_t expected_data_bits;
    Parity parity;
    std::uint8_t expected_stop_bits;
  };
  const Case cases[] = {
      {7, "ODD", 1, 7, Parity::odd, 1},
      {8, "Even", 2, 8, Parity::even, 2},
      {8, "odd", 3, 8, Parity::odd, 1},
      {5, "none", 0, 8, Parity::none, 1},
      {0, "None", 2, 8, Parity::none, 2},
      {9, "N", 1, 8, Parity::none, 1},
      {7, "E", 1, 7, Parity::none, 1},
      {8, "", 1, 8, Parity::none, 1},
      {8, "o", 1, 8, Parity::none, 1},
      {8, " odd", 1, 8, Parity::none, 1},
      {8, "Mark", 1, 8, Parity::none, 1},
      {8, "eVeN", 1, 8, Parity::even, 1},
      {8, "\xEF\xBC\xAF\xEF\xBC\xA4\xEF\xBC\xA4", 1, 8, Parity::none, 1},  // fullwidth ODD: fullwidth odd
      {8, "EVEN\xCC\x81", 1, 8, Parity::none, 1},                          // with a combining accent
      {8,
       "\xFF"
       "odd",
       1, 8, Parity::none, 1},  // not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("parity text \"") + c.parity_text + "\", data bits " +
                 std::to_string(c.data_bits));
    auto line =
        open_serial_line(path_, 19200, c.data_bits, c.parity_text, c.stop_bits, std::chrono::seconds(1));
    ASSERT_TRUE(line) << line.error();
    EXPECT_EQ(line->settings().data_bits, c.expected_data_bits);
    EXPECT_EQ(line->settings().parity, c.parity);
    EXPECT_EQ(line->settings().stop_bits, c.expected_stop_bits);
    const termios tio = settings_of(*line);
    EXPECT_EQ((tio.c_cflag & PARODD) != 0, c.parity == Parity::odd);
    EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.expected_stop_bits == 2);
    EXPECT_EQ(tio.c_cflag & CRTSCTS, 0U);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR), 0U);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0U);
    EXPECT_EQ(tio.c_oflag & OPOST, 0U);
    EXPECT_NE(tio.c_cflag & (CLOCAL | CREAD), 0U);
  }
}

TEST_F(SerialLineTest, AnyBaudRateIsHandedToTheDriver) {
  for (const std::uint32_t baud : {9600U, 19200U, 12345U, 3000000U}) {
    auto line = open_serial_line(path_, baud, 8, "None", 1, std::chrono::seconds(2));
    ASSERT_TRUE(line) << line.error();
    EXPECT_EQ(output_speed(line->fd()), baud);
    EXPECT_EQ(line->settings().read_timeout, std::chrono::seconds(2));
  }
}

TEST_F(SerialLineTest, SecondOpenFailsUntilTheFirstIsClosed) {
  auto first = open_serial_line(path_, 9600, 8, "None", 1, std::chrono::seconds(1));
  ASSERT_TRUE(first) << first.error();
  // A second open must not touch the holder's settings before it is refused.
  auto second = open_serial_line(path_, 300, 7, "Odd", 2, std::chrono::seconds(1));
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), path_ + ": port is in use (Resource temporarily unavailable)");
  EXPECT_EQ(output_speed(first->fd()), 9600U);
  EXPECT_EQ(settings_of(*first).c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS8));

  // Destroying a client closes its line and so frees the port.
  { const auto client = modbus::rtu::attach(std::move(first).value(), 1); }
  auto again = open_serial_line(path_, 9600, 8, "None", 1, std::chrono::seconds(1));
  EXPECT_TRUE(again) << again.error();
}

TEST_F(SerialLineTest, OpenFailuresNameThePortAndTheReason) {
  auto missing = open_serial_line("/dev/korvane-no-such-port", 9600, 8, "None", 1, std::chrono::seconds(1));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "/dev/korvane-no-such-port: No such file or directory");
  auto not_a_tty = open_serial_line("/dev/null", 9600, 8, "None", 1, std::chrono::seconds(1));
  ASSERT_FALSE(not_a_tty);
  EXPECT_EQ(not_a_tty.error(), "/dev/null: Inappropriate ioctl for device");
}

// 1000 ms plus the wire time of a 256-byte answer, rounded up to whole milliseconds.
TEST(RtuDefaultTimeout, AddsTheWireTimeOfTheLongestAnswer) {
  struct Case {
    modbus::SerialSettings settings;
    long milliseconds;
  };
  const Case cases[] = {
      {{9600, 8, modbus::Parity::none, 1, {}}, 1267},     // 10 bits per character: 266.7 ms
      {{19200, 7, modbus::Parity::even, 2, {}}, 1147},    // 11 bits: 146.7 ms
      {{115200, 8, modbus::Parity::odd, 1, {}}, 1025},    // 11 bits: 24.4 ms
      {{4000000, 8, modbus::Parity::none, 1, {}}, 1001},  // 0.64 ms
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modbus::rtu::default_timeout(c.settings).count(), c.milliseconds) << c.settings.baud;
  }
}

}  // namespace
}  // namespace korvane::modbus_tests
