/*
 * Does deadline-bound I/O on a non-blocking descriptor. Writing tries the call first and polls
 * only when the kernel takes no more, while reading polls first. Both wait through wait_for(),
 * which recomputes the remaining time on each turn, so interrupted calls do not extend the limit.
 */
#include "modbus/fd_stream.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <string>

namespace korvane::modbus {
namespace {

Error os_error(int error) {
  if (error == ECONNRESET || error == EPIPE) return Error::ended(system_text(error));
  return Error::transport(system_text(error));
}

}  // namespace

int poll_timeout_ms(Deadline deadline) {
  const auto left = deadline - Clock::now();
  // Zero still lets wait_for() poll once, so bytes that have already arrived are read even after
  // the deadline.
  if (left <= Clock::duration::zero()) return 0;
  // Rounding down would turn the last 0.4 ms into a zero timeout and make wait_for() spin until
  // the deadline.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<decltype(ms)>(ms, std::numeric_limits<int>::max()));
}

FdStream::FdStream(UniqueFd fd, Kind kind) : fd_(std::move(fd)), kind_(kind) {
  const int flags = ::fcntl(fd_.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd_.get(), F_SETFL, flags | O_NONBLOCK);
}

FdStream::~FdStream() {
  // The destructor body runs before fd_ is destroyed, so the descriptor is still open here.
  if (kind_ == Kind::terminal) ::ioctl(fd_.get(), TIOCNXCL);
}

Result<bool> FdStream::wait_for(short events, Deadline deadline) const {
  while (true) {
    pollfd entry{fd_.get(), events, 0};
    const int ready = ::poll(&entry, 1, poll_timeout_ms(deadline));
    if (ready > 0) return true;
    if (ready == 0) {
      // A wait capped at INT_MAX milliseconds can end before the deadline, so the clock decides
      // and not poll.
      if (Clock::now() >= deadline) return false;
      continue;
    }
    if (errno != EINTR) return Err{os_error(errno)};
  }
}

Status FdStream::write_all(std::span<const std::uint8_t> bytes, Deadline deadline) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns the SIGPIPE of a closed connection into EPIPE; send works on sockets
    // only, hence write for a terminal.
    const ssize_t written = kind_ == Kind::socket
                                ? ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                : ::write(fd_.get(), bytes.data(), bytes.size());
    if (written >= 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(written));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return Err{os_error(errno)};
    auto writable = wait_for(POLLOUT, deadline);
    if (!writable) return Err{writable.take_error()};
    if (!*writable) return Err{Error::timeout("request not sent before the time limit")};
  }
  return ok();
}

Result<std::size_t> FdStream::read_some(std::span<std::uint8_t> buffer, Deadline deadline) {
  while (true) {
    auto readable = wait_for(POLLIN, deadline);
    if (!readable) return Err{readable.take_error()};
    // Zero bytes means that time ran out; end of stream is an error below, so ReceiveBuffer::fill
    // can tell them apart.
    if (!*readable) return std::size_t{0};
    const ssize_t got = ::read(fd_.get(), buffer.data(), buffer.size());
    if (got > 0) return static_cast<std::size_t>(got);
    if (got == 0) return Err{Error::ended("connection closed by peer")};
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return Err{os_error(errno)};
  }
}

void FdStream::discard_input() {
  if (kind_ == Kind::terminal) {
    ::tcflush(fd_.get(), TCIFLUSH);
    return;
  }
  std::array<std::uint8_t, 512> sink{};
  while (::recv(fd_.get(), sink.data(), sink.size(), MSG_DONTWAIT) > 0) {
  }
}

bool FdStream::closed_by_peer() const {
  // poll reports POLLHUP and POLLERR without being asked; the zero timeout makes this a check that
  // does not block.
  pollfd entry{fd_.get(), POLLRDHUP, 0};
  return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

}  // namespace korvane::modbus
