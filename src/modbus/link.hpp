#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "modbus/byte_stream.hpp"
#include "modbus/error.hpp"
#include "modbus/pdu.hpp"
#include "modbus/receive_buffer.hpp"

namespace korvane::modbus {

// A framing over a byte transport: sends one request PDU to a unit and returns the answer PDU that
// belongs to it. Frames left over from earlier requests are never taken as the answer.
class Link {
 public:
  virtual ~Link() = default;
  virtual Result<Pdu> transact(std::uint8_t unit, std::span<const std::uint8_t> request,
                               std::chrono::milliseconds timeout) = 0;
};

// One request's time limit, and what its time-out text tells.
struct Wait {
  Deadline deadline;
  std::chrono::milliseconds timeout;
  unsigned discarded = 0;  // frames received that did not belong to the request
};

Wait start_wait(std::chrono::milliseconds timeout);
// Writes the whole request frame; running out of time gives "request not sent within N ms".
Status send_frame(ByteStream& stream, std::span<const std::uint8_t> frame, const Wait& wait);
// Reads until `received` holds `size` bytes; running out of time gives "no answer within N ms" or
// "incomplete answer (K bytes) within N ms", with the number of discarded frames where there were any.
Status receive(ReceiveBuffer& received, ByteStream& stream, std::size_t size, const Wait& wait);

}  // namespace korvane::modbus
