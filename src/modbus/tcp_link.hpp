#pragma once

#include <functional>
#include <memory>

#include "modbus/byte_stream.hpp"
#include "modbus/link.hpp"
#include "modbus/receive_buffer.hpp"

namespace korvane::modbus {

// Opens the TCP connection again by the request's deadline at the latest: the new stream, or the connect's
// own error.
using Reconnect = std::function<Result<std::unique_ptr<ByteStream>>(const Wait& request)>;

// Modbus TCP framing: each request carries the MBAP header with a fresh transaction id (1, 2, ...,
// wrapping after 65535). Frames with another transaction id, late answers to timed-out requests among them,
// are read and discarded, so the framing stays in step with the stream from one request to the next.
// It loses step when a time-out cuts a frame off (its tail may still come) or a header makes no sense; the
// next request then opens the connection again, or, without `reconnect`, drops what is waiting.
// With `reconnect`, the next request opens the connection again, once, before it is sent and within its own
// limit, after the device has closed or reset it, after a request failed on it or got no answer in time;
// a failed connect fails that request with the connect's error. A request that finds the connection ended
// by the device before any byte of its answer came, on a connection that had served an earlier request, is
// sent once more on a fresh connection within the same limit.
class TcpLink final : public Link {
 public:
  explicit TcpLink(std::unique_ptr<ByteStream> stream, Reconnect reconnect = {})
      : stream_(std::move(stream)), reconnect_(std::move(reconnect)) {}

  Result<Pdu> transact(std::uint8_t unit, std::span<const std::uint8_t> request,
                       std::chrono::milliseconds timeout) override;

 private:
  // Brings the stream back in step, or open, before a request.
  Status prepare(const Wait& wait);
  Result<Pdu> exchange(std::uint8_t unit, std::span<const std::uint8_t> request, Wait& wait);

  std::unique_ptr<ByteStream> stream_;
  Reconnect reconnect_;
  ReceiveBuffer received_;
  std::uint16_t transaction_id_ = 0;
  bool out_of_step_ = false;
  bool broken_ = false;  // the stream failed, or no connect has opened it again yet
  bool served_ = false;  // an answer to one of our requests came over this stream
};

}  // namespace korvane::modbus
