#pragma once

#include "modbus/byte_stream.hpp"
#include "modbus/unique_fd.hpp"

namespace korvane::modbus {

// A ByteStream on a non-blocking file descriptor that it owns: a connected socket or a terminal.
class FdStream final : public ByteStream {
 public:
  enum class Kind { socket, terminal };

  // Puts the descriptor in non-blocking mode.
  FdStream(UniqueFd fd, Kind kind);
  // A terminal's exclusive mode (TIOCEXCL) ends with it.
  ~FdStream() override;
  FdStream(const FdStream&) = delete;
  FdStream& operator=(const FdStream&) = delete;

  Status write_all(std::span<const std::uint8_t> bytes, Deadline deadline) override;
  Result<std::size_t> read_some(std::span<std::uint8_t> buffer, Deadline deadline) override;
  void discard_input() override;
  bool closed_by_peer() const override;

 private:
  // Waits for `events` until the deadline; false when it passed.
  Result<bool> wait_for(short events, Deadline deadline) const;

  UniqueFd fd_;
  Kind kind_;
};

}  // namespace korvane::modbus
