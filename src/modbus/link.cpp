/*
 * Holds what a framing needs around its I/O: one absolute deadline per request, shared by the send
 * and all receives, and the texts for running out of it.
 */
#include "modbus/link.hpp"

#include <string>

namespace korvane::modbus {
namespace {

std::string within(std::chrono::milliseconds timeout) {
  return " within " + std::to_string(timeout.count()) + " ms";
}

}  // namespace

Wait start_wait(std::chrono::milliseconds timeout) {
  return {Clock::now() + timeout, timeout};
}

Status send_frame(ByteStream& stream, std::span<const std::uint8_t> frame, const Wait& wait) {
  auto sent = stream.write_all(frame, wait.deadline);
  // Only a time-out is reworded; other failures keep their kind and text.
  if (!sent && sent.error().kind == ErrorKind::timeout) {
    return Err{Error::timeout("request not sent" + within(wait.timeout))};
  }
  return sent;
}

Status receive(ReceiveBuffer& received, ByteStream& stream, std::size_t size, const Wait& wait) {
  auto filled = received.fill(stream, size, wait.deadline);
  if (!filled) return Err{filled.take_error()};
  if (*filled) return ok();
  // Counts bytes held now, without discarded frames already consumed: 3 bytes at a limit of 1000
  // ms give "incomplete answer (3 bytes) within 1000 ms".
  std::string text =
      (received.size() > 0 ? "incomplete answer (" + std::to_string(received.size()) + " bytes)"
                           : std::string("no answer")) +
      within(wait.timeout);
  if (wait.discarded > 0) {
    text += " (" + std::to_string(wait.discarded) + (wait.discarded == 1 ? " frame" : " frames") +
            " not belonging to the request discarded)";
  }
  return Err{Error::timeout(std::move(text))};
}

}  // namespace korvane::modbus
