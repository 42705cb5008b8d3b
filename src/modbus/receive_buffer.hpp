#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "modbus/byte_stream.hpp"

namespace korvane::modbus {

// Bytes received from a stream and not yet taken by the framing; a frame may arrive in pieces.
class ReceiveBuffer {
 public:
  // Reads until at least `size` bytes are held; false when the deadline passed first.
  Result<bool> fill(ByteStream& stream, std::size_t size, Deadline deadline);
  // Removes the first `size` bytes.
  void consume(std::size_t size);
  void clear() { bytes_.clear(); }

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  std::uint8_t operator[](std::size_t at) const { return bytes_[at]; }
  // Every byte read from a stream into the buffer so far, whether taken since or not.
  std::size_t total_read() const { return total_read_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t total_read_ = 0;
};

}  // namespace korvane::modbus
