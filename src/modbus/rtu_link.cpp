#include "modbus/rtu_link.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <thread>

#include "modbus/crc.hpp"

namespace korvane::modbus {
namespace {

// Every answer frame has at least unit id, function code, one more byte and the CRC.
constexpr std::size_t kFrameStart = 3;
constexpr std::uint8_t kBroadcastUnit = 0;
// The serial line's turnaround delay after a broadcast, in which the devices carry it out.
constexpr std::chrono::milliseconds kBroadcastTurnaround{100};
// A write's answer echoes function code, address and value or quantity.
constexpr std::size_t kWriteEcho = 5;

bool is_write(std::uint8_t function) {
  switch (static_cast<FunctionCode>(function)) {
    case FunctionCode::write_single_coil:
    case FunctionCode::write_single_register:
    case FunctionCode::write_multiple_coils:
    case FunctionCode::write_multiple_registers:
      return true;
    default:
      return false;
  }
}

// The length of a whole answer frame from its function code and third byte; none for a function
// whose answer this client cannot frame.
std::optional<std::size_t> answer_frame_size(std::uint8_t function, std::uint8_t third) {
  if ((function & 0x80U) != 0) return 5;
  switch (static_cast<FunctionCode>(function)) {
    case FunctionCode::read_coils:
    case FunctionCode::read_discrete_inputs:
    case FunctionCode::read_holding_registers:
    case FunctionCode::read_input_registers:
      return std::size_t{5} + third;
    case FunctionCode::write_single_coil:
    case FunctionCode::write_single_register:
    case FunctionCode::write_multiple_coils:
    case FunctionCode::write_multiple_registers:
      return 8;
  }
  return std::nullopt;
}

// Whether an answer frame (unit, function, third byte ...) can be the answer to the request: a read's byte
// count must be what its count takes; an exception or a write's answer carries nothing to compare.
bool fits_request(std::span<const std::uint8_t> answer, std::span<const std::uint8_t> request) {
  if ((answer[1] & 0x80U) != 0 || request.size() < 5) return true;
  const auto function = static_cast<FunctionCode>(request[0]);
  switch (function) {
    case FunctionCode::read_coils:
    case FunctionCode::read_discrete_inputs:
    case FunctionCode::read_holding_registers:
    case FunctionCode::read_input_registers:
      return check_read_byte_count(function, static_cast<std::uint16_t>((request[3] << 8) | request[4]),
                                   answer[2])
          .ok();
    default:
      return true;
  }
}

std::vector<std::uint8_t> frame(std::uint8_t unit, std::span<const std::uint8_t> request) {
  std::vector<std::uint8_t> adu(1 + request.size() + 2);
  adu[0] = unit;
  std::copy(request.begin(), request.end(), adu.begin() + 1);
  const std::uint16_t crc = crc16(std::span(adu).first(1 + request.size()));
  adu[1 + request.size()] = static_cast<std::uint8_t>(crc & 0xFF);
  adu[2 + request.size()] = static_cast<std::uint8_t>(crc >> 8);
  return adu;
}

}  // namespace

Result<Pdu> RtuLink::transact(std::uint8_t unit, std::span<const std::uint8_t> request,
                              std::chrono::milliseconds timeout) {
  if (unit == kBroadcastUnit && !request.empty() && is_write(request[0])) return broadcast(request, timeout);
  if (late_unit_ == unit) {
    wait_for_quiet(timeout);
    late_unit_.reset();
  }
  auto answer = exchange(unit, request, timeout);
  if (!answer && answer.error().kind == ErrorKind::timeout) late_unit_ = unit;
  return answer;
}

Result<Pdu> RtuLink::broadcast(std::span<const std::uint8_t> request, std::chrono::milliseconds timeout) {
  const Wait wait = start_wait(timeout);
  const auto adu = frame(kBroadcastUnit, request);
  stream_->discard_input();
  received_.clear();
  if (auto sent = send_frame(*stream_, adu, wait); !sent) return Err{sent.take_error()};
  // The frame and 3.5 characters, in halves of a character.
  const auto on_the_wire = character_time_ * (2 * adu.size() + 7) / 2;
  std::this_thread::sleep_for(on_the_wire + kBroadcastTurnaround);
  return Pdu(request.begin(),
             request.begin() + static_cast<std::ptrdiff_t>(std::min(request.size(), kWriteEcho)));
}

void RtuLink::wait_for_quiet(std::chrono::milliseconds limit) {
  const Deadline give_up = Clock::now() + limit;
  std::array<std::uint8_t, 256> dropped{};
  while (true) {
    const Deadline quiet = std::min(Deadline(Clock::now() + quiet_guard_), give_up);
    auto got = stream_->read_some(dropped, quiet);
    // Quiet, out of time, or a line that fails, which the request will then report.
    if (!got || *got == 0) return;
  }
}

Result<Pdu> RtuLink::exchange(std::uint8_t unit, std::span<const std::uint8_t> request,
                              std::chrono::milliseconds timeout) {
  Wait wait = start_wait(timeout);
  stream_->discard_input();
  received_.clear();
  if (auto sent = send_frame(*stream_, frame(unit, request), wait); !sent) return Err{sent.take_error()};
  while (true) {
    if (auto got = receive(received_, *stream_, kFrameStart, wait); !got) return Err{got.take_error()};
    const auto frame_size = answer_frame_size(received_[1], received_[2]);
    if (!frame_size) {
      const std::uint8_t function = received_[1];
      received_.clear();
      return Err{Error::protocol("answer with unknown function code " + std::to_string(function))};
    }
    if (auto got = receive(received_, *stream_, *frame_size, wait); !got) return Err{got.take_error()};

    const auto bytes = received_.bytes().first(*frame_size);
    const auto received_crc =
        static_cast<std::uint16_t>(bytes[*frame_size - 2] | (bytes[*frame_size - 1] << 8));
    if (crc16(bytes.first(*frame_size - 2)) != received_crc) {
      received_.clear();
      return Err{Error::protocol("answer with a wrong CRC")};
    }
    const bool belongs = bytes[0] == unit && (bytes[1] & 0x7FU) == request[0] && fits_request(bytes, request);
    Pdu answer(bytes.begin() + 1, bytes.end() - 2);
    received_.consume(*frame_size);
    if (!belongs) {
      ++wait.discarded;
      continue;
    }
    return answer;
  }
}

}  // namespace korvane::modbus
