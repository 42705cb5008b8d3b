#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "modbus/error.hpp"

namespace korvane::modbus {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

// The milliseconds left until the deadline as poll() takes them: rounded up, so that a wait never ends
// just before the deadline, 0 once it has passed, and capped so that a far deadline never reads as "forever".
int poll_timeout_ms(Deadline deadline);

// The byte transport under a framing: a socket, a serial line, or bytes in memory.
class ByteStream {
 public:
  virtual ~ByteStream() = default;

  // Writes every byte; ErrorKind::timeout when the deadline passes first.
  virtual Status write_all(std::span<const std::uint8_t> bytes, Deadline deadline) = 0;
  // Waits until the deadline for at least one byte and reads what is there; 0 when the deadline passed.
  // A peer that has closed the stream gives ErrorKind::transport.
  virtual Result<std::size_t> read_some(std::span<std::uint8_t> buffer, Deadline deadline) = 0;
  // Drops input that has arrived but has not been read.
  virtual void discard_input() = 0;
  // Whether the peer has closed or reset the stream; what it sent before may still be waiting.
  virtual bool closed_by_peer() const = 0;
};

}  // namespace korvane::modbus
