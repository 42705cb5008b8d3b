#include "modbus/tcp_link.hpp"

#include <string>

namespace korvane::modbus {
namespace {

constexpr std::size_t kMbapSize = 7;  // transaction id, protocol id, length, unit id

std::uint16_t get_u16(const ReceiveBuffer& bytes, std::size_t at) {
  return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

std::vector<std::uint8_t> frame(std::uint16_t transaction_id, std::uint8_t unit,
                                std::span<const std::uint8_t> request) {
  const auto length = static_cast<std::uint16_t>(request.size() + 1);
  std::vector<std::uint8_t> adu{static_cast<std::uint8_t>(transaction_id >> 8),
                                static_cast<std::uint8_t>(transaction_id & 0xFF),
                                0,
                                0,
                                static_cast<std::uint8_t>(length >> 8),
                                static_cast<std::uint8_t>(length & 0xFF),
                                unit};
  adu.insert(adu.end(), request.begin(), request.end());
  return adu;
}

}  // namespace

Result<Pdu> TcpLink::transact(std::uint8_t unit, std::span<const std::uint8_t> request,
                              std::chrono::milliseconds timeout) {
  // One limit for the whole request, a connect opening it again included: the link is held for no longer.
  Wait wait = start_wait(timeout);
  if (auto ready = prepare(wait); !ready) return Err{ready.take_error()};
  const bool served_before = served_;
  const std::size_t heard_before = received_.total_read();
  auto answer = exchange(unit, request, wait);
  // A device that closes after each answer, or that restarted while the link was idle, ends a connection
  // that served it before just as the next request goes out. Nothing of the answer came, so the request is
  // sent once more on a fresh connection; the writes sent set absolute values, so a second send changes
  // nothing even if the first one did get through.
  if (!answer && reconnect_ && served_before && answer.error().ended_by_peer &&
      received_.total_read() == heard_before && Clock::now() < wait.deadline) {
    broken_ = true;
    if (auto ready = prepare(wait); !ready) return Err{ready.take_error()};
    answer = exchange(unit, request, wait);
  }
  // A connection that failed, or on which the device stopped answering while it may still take new ones
  // (it lost the connection's state, a firewall dropped the flow), is opened again by the next request.
  if (!answer && (answer.error().kind == ErrorKind::transport || answer.error().kind == ErrorKind::timeout))
    broken_ = true;
  return answer;
}

Status TcpLink::prepare(const Wait& wait) {
  if (reconnect_ && (broken_ || out_of_step_ || !stream_ || stream_->closed_by_peer())) {
    stream_.reset();
    received_.clear();
    out_of_step_ = false;
    served_ = false;
    broken_ = true;
    auto opened = reconnect_(wait);
    if (!opened) return Err{opened.take_error()};
    stream_ = std::move(*opened);
    broken_ = false;
    return ok();
  }
  if (out_of_step_) {
    received_.clear();
    stream_->discard_input();
    out_of_step_ = false;
  }
  return ok();
}

Result<Pdu> TcpLink::exchange(std::uint8_t unit, std::span<const std::uint8_t> request, Wait& wait) {
  const std::uint16_t transaction_id = ++transaction_id_;
  if (auto sent = send_frame(*stream_, frame(transaction_id, unit, request), wait); !sent)
    return Err{sent.take_error()};
  // Cut off inside a frame: whatever comes next may be its tail.
  const auto receive_frame_part = [&](std::size_t size) {
    auto got = receive(received_, *stream_, size, wait);
    if (!got && got.error().kind == ErrorKind::timeout && received_.size() > 0) out_of_step_ = true;
    return got;
  };
  while (true) {
    if (auto got = receive_frame_part(kMbapSize); !got) return Err{got.take_error()};
    const std::size_t length = get_u16(received_, 4);
    if (length < 2 || length > kMaxAnswerPdu + 1) {
      out_of_step_ = true;
      return Err{Error::protocol("answer with MBAP length " + std::to_string(length))};
    }
    const std::size_t frame_size = 6 + length;
    if (auto got = receive_frame_part(frame_size); !got) return Err{got.take_error()};
    const std::uint16_t answer_id = get_u16(received_, 0);
    const std::uint16_t protocol_id = get_u16(received_, 2);
    const std::uint8_t answer_unit = received_[6];
    const auto bytes = received_.bytes();
    Pdu answer(bytes.begin() + kMbapSize, bytes.begin() + static_cast<std::ptrdiff_t>(frame_size));
    received_.consume(frame_size);
    if (answer_id != transaction_id) {
      ++wait.discarded;
      continue;
    }
    served_ = true;
    if (protocol_id != 0) {
      return Err{Error::protocol("answer with protocol id " + std::to_string(protocol_id))};
    }
    if (answer_unit != unit) {
      return Err{Error::protocol("answer from unit " + std::to_string(answer_unit) +
                                 " to a request for unit " + std::to_string(unit))};
    }
    return answer;
  }
}

}  // namespace korvane::modbus
