#pragma once

#include <memory>

#include "modbus/byte_stream.hpp"
#include "modbus/link.hpp"
#include "modbus/receive_buffer.hpp"

namespace korvane::modbus {

// Modbus TCP framing: each request carries the MBAP header with a fresh transaction id (1, 2, ...,
// wrapping after 65535). Input that arrived before a request is dropped, and frames with another
// transaction id, late answers to timed-out requests among them, are read and discarded.
class TcpLink final : public Link {
 public:
  explicit TcpLink(std::unique_ptr<ByteStream> stream) : stream_(std::move(stream)) {}

  Result<Pdu> transact(std::uint8_t unit, std::span<const std::uint8_t> request,
                       std::chrono::milliseconds timeout) override;

 private:
  std::unique_ptr<ByteStream> stream_;
  ReceiveBuffer received_;
  std::uint16_t transaction_id_ = 0;
};

}  // namespace korvane::modbus
