#pragma once

#include <memory>

#include "modbus/byte_stream.hpp"
#include "modbus/link.hpp"
#include "modbus/receive_buffer.hpp"

namespace korvane::modbus {

// Modbus RTU framing: unit id, PDU, CRC-16 (low byte first). The line's input is flushed before each
// request; an answer's length follows from its function code and byte count. A frame from another unit
// or for another function, such as a late answer to an earlier request, is discarded.
class RtuLink final : public Link {
 public:
  explicit RtuLink(std::unique_ptr<ByteStream> stream) : stream_(std::move(stream)) {}

  Result<Pdu> transact(std::uint8_t unit, std::span<const std::uint8_t> request,
                       std::chrono::milliseconds timeout) override;

 private:
  std::unique_ptr<ByteStream> stream_;
  ReceiveBuffer received_;
};

}  // namespace korvane::modbus
