/*
 * Derives the timings of a serial line from its settings, rounding up, and assembles the client
 * from descriptor, stream and link. Each layer owns the one below it.
 */
#include "modbus/rtu.hpp"

#include "modbus/fd_stream.hpp"
#include "modbus/rtu_link.hpp"

namespace korvane::modbus::rtu {
namespace {

constexpr std::uint64_t kLongestAnswerBytes = 256;
constexpr std::chrono::milliseconds kBaseTimeout{1000};

// Rounded up, so that waits counted in characters are never short.
std::chrono::nanoseconds character_time(const SerialSettings& settings) {
  // A zero baud rate would divide by zero below.
  if (settings.baud == 0) return {};
  const std::uint64_t bits = std::uint64_t{settings.bits_per_character()} * 1'000'000'000;
  // 11 bits at 9600 baud give 1,145,834 ns.
  return std::chrono::nanoseconds((bits + settings.baud - 1) / settings.baud);
}

}  // namespace

std::chrono::microseconds quiet_guard(const SerialSettings& settings) {
  if (settings.baud == 0) return {};
  // 256 bytes and 3.5 characters, in halves of a character.
  const std::uint64_t half_characters = 2 * kLongestAnswerBytes + 7;
  // At 11 bits and 9600 baud, 519 half characters take 297,344 microseconds.
  const std::uint64_t bits = half_characters * settings.bits_per_character() * 1'000'000 / 2;
  return std::chrono::microseconds((bits + settings.baud - 1) / settings.baud);
}

std::chrono::milliseconds default_timeout(const SerialSettings& settings) {
  if (settings.baud == 0) return kBaseTimeout;
  // At 11 bits and 9600 baud the answer takes 294 ms, so the limit is 1294 ms.
  const std::uint64_t bits = kLongestAnswerBytes * settings.bits_per_character() * 1000;
  return kBaseTimeout + std::chrono::milliseconds((bits + settings.baud - 1) / settings.baud);
}

Client attach(SerialLine line, std::uint8_t unit) {
  // The timings are taken before release_fd() hands the descriptor to the stream, whose terminal
  // kind ends exclusive mode on destruction.
  const auto timeout = default_timeout(line.settings());
  const auto guard = quiet_guard(line.settings());
  const auto character = character_time(line.settings());
  return Client(
      std::make_unique<RtuLink>(std::make_unique<FdStream>(line.release_fd(), FdStream::Kind::terminal),
                                guard, character),
      unit, timeout);
}

}  // namespace korvane::modbus::rtu
