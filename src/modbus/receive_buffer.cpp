/*
 * Collects stream bytes until a requested number is held; bytes beyond it stay for the next call.
 */
#include "modbus/receive_buffer.hpp"

#include <algorithm>

namespace korvane::modbus {
namespace {

constexpr std::size_t kChunk = 512;

}  // namespace

Result<bool> ReceiveBuffer::fill(ByteStream& stream, std::size_t size, Deadline deadline) {
  while (bytes_.size() < size) {
    const std::size_t held = bytes_.size();
    // Offers room for at least 512 bytes, so one read can take more than was asked.
    bytes_.resize(held + std::max(kChunk, size - held));
    auto got = stream.read_some(std::span(bytes_).subspan(held), deadline);
    // Trims the unused room before the error return, so a failed read leaves no filler bytes
    // behind.
    bytes_.resize(held + (got ? *got : 0));
    if (!got) return Err{got.take_error()};
    total_read_ += *got;
    if (*got == 0) return false;
  }
  return true;
}

void ReceiveBuffer::consume(std::size_t size) {
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes_.size())));
}

}  // namespace korvane::modbus
