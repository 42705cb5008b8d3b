// Serial lines on pseudo-terminals: the settings as the kernel reports them, and exclusive use.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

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
  const std::string with_nul = path_ + std::string(1, '\0') + "x";
  auto cut = open_serial_line(with_nul, 9600, 8, "None", 1, std::chrono::seconds(1));
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error(), with_nul + ": the name holds a NUL character");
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

// How long the line must be quiet before the next request to a unit whose request timed out: 256 bytes and
// 3.5 characters of wire time, rounded up to whole microseconds.
TEST(RtuQuietGuard, IsTheWireTimeOfTheLongestFrameAndThreeAndAHalfCharacters) {
  struct Case {
    modbus::SerialSettings settings;
    long microseconds;
  };
  const Case cases[] = {
      {{9600, 8, modbus::Parity::none, 1, {}}, 270313},   // 10 bits per character
      {{19200, 7, modbus::Parity::even, 2, {}}, 148672},  // 11 bits
      {{115200, 8, modbus::Parity::odd, 1, {}}, 24779},   // 11 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modbus::rtu::quiet_guard(c.settings).count(), c.microseconds) << c.settings.baud;
  }
}

// After a request to unit 1 has timed out on a 9600-baud line, when the next request reaches the device's end
// of the line.
struct QuietLineCase {
  const char* name;
  std::uint8_t next_unit;
  bool line_keeps_talking;  // a byte every 20 ms from the device's end
  long earliest_ms;
  long latest_ms;
};

class QuietLineTest : public SerialLineTest, public ::testing::WithParamInterface<QuietLineCase> {
 protected:
  // Reads the device's end until `size` bytes have come or the time is up; the bytes that came.
  std::size_t read_device_end(std::size_t size, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::size_t got = 0;
    std::uint8_t buffer[64];
    while (got < size && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, 10) != 1) continue;
      const auto n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) got += static_cast<std::size_t>(n);
    }
    return got;
  }
};

TEST_P(QuietLineTest, TheNextRequestToThatUnitWaitsForAQuietLineAndNoLongerThanOneMoreLimit) {
  const auto& c = GetParam();
  constexpr std::size_t kReadFrame = 8;
  constexpr std::chrono::milliseconds kLimit{600};
  auto line = open_serial_line(path_, 9600, 8, "None", 1, std::chrono::seconds(1));
  ASSERT_TRUE(line) << line.error();
  auto client = modbus::rtu::attach(std::move(line).value(), 1);
  client.set_timeout(kLimit);
  auto timed_out = client.read_holding_registers(0, 1);
  ASSERT_FALSE(timed_out);
  EXPECT_EQ(timed_out.error().kind, modbus::ErrorKind::timeout);
  ASSERT_EQ(read_device_end(kReadFrame, std::chrono::seconds(1)), kReadFrame);

  std::atomic<bool> talking = c.line_keeps_talking;
  std::thread device([&] {
    while (talking) {
      const std::uint8_t noise = 0;
      if (::write(master_, &noise, 1) != 1) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  client.set_slave(c.next_unit);
  const auto started = std::chrono::steady_clock::now();
  std::thread request([&] { (void)client.read_holding_registers(0, 1); });
  const bool sent = read_device_end(kReadFrame, std::chrono::seconds(3)) == kReadFrame;
  const auto sent_after =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
          .count();
  talking = false;
  request.join();
  device.join();
  ASSERT_TRUE(sent);
  EXPECT_GE(sent_after, c.earliest_ms);
  EXPECT_LT(sent_after, c.latest_ms);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuietLineTest,
    ::testing::Values(QuietLineCase{"QuietLineSameUnitAfterTheGuard", 1, false, 270, 270 + 300},
                      QuietLineCase{"AnotherUnitAtOnce", 2, false, 0, 200},
                      QuietLineCase{"TalkingLineAfterOneMoreLimit", 1, true, 600, 600 + 300}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::modbus_tests
