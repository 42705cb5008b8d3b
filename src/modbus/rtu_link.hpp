#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "modbus/byte_stream.hpp"
#include "modbus/link.hpp"
#include "modbus/receive_buffer.hpp"

namespace korvane::modbus {

// Modbus RTU framing: unit id, PDU, CRC-16 (low byte first). The line's input is flushed before each
// request; an answer's length follows from its function code and byte count. An RTU frame carries nothing
// that ties it to its request, so a late answer to an earlier request is kept out in three ways: a frame from
// another unit or for another function is discarded, so is a read's answer whose byte count does not fit the
// request's count, and after a request has timed out the next request to that unit waits until the line has
// been quiet for `quiet_guard` (at most one more time limit), dropping what arrives meanwhile.
// A write to unit 0 is a broadcast, which no device answers: it stands as done once the line's turnaround
// has passed (the frame's wire time, 3.5 characters and the devices' turnaround delay), and the caller
// gets the echo that a device would have sent.
class RtuLink final : public Link {
 public:
  // `character_time`: the wire time of one character at the line's settings.
  RtuLink(std::unique_ptr<ByteStream> stream, std::chrono::microseconds quiet_guard,
          std::chrono::nanoseconds character_time)
      : stream_(std::move(stream)), quiet_guard_(quiet_guard), character_time_(character_time) {}

  Result<Pdu> transact(std::uint8_t unit, std::span<const std::uint8_t> request,
                       std::chrono::milliseconds timeout) override;

 private:
  Result<Pdu> exchange(std::uint8_t unit, std::span<const std::uint8_t> request,
                       std::chrono::milliseconds timeout);
  Result<Pdu> broadcast(std::span<const std::uint8_t> request, std::chrono::milliseconds timeout);
  void wait_for_quiet(std::chrono::milliseconds limit);

  std::unique_ptr<ByteStream> stream_;
  std::chrono::microseconds quiet_guard_;
  std::chrono::nanoseconds character_time_;
  ReceiveBuffer received_;
  // The unit whose last request ran out of time, while its answer may still come.
  std::optional<std::uint8_t> late_unit_;
};

}  // namespace korvane::modbus
