#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "modbus/error.hpp"
#include "modbus/pdu.hpp"

namespace korvane::modbus {

// A framing over a byte transport: sends one request PDU to a unit and returns the answer PDU that
// belongs to it. Frames left over from earlier requests are never taken as the answer.
class Link {
 public:
  virtual ~Link() = default;
  virtual Result<Pdu> transact(std::uint8_t unit, std::span<const std::uint8_t> request,
                               std::chrono::milliseconds timeout) = 0;
};

// The texts of a request that ran out of time.
Error not_sent_error(std::chrono::milliseconds timeout);
// `partial` counts the bytes of an unfinished answer, `discarded` the frames that did not belong to it.
Error no_answer_error(std::chrono::milliseconds timeout, std::size_t partial, unsigned discarded);

}  // namespace korvane::modbus
