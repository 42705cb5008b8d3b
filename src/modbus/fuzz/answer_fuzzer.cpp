// Feeds arbitrary bytes as the answer to a request of each function code, over TCP and RTU framing.
//
// Input layout: byte 0 picks the framing (bit 0) and the function (bits 1-3), byte 1 the size of the
// pieces in which the answer arrives, bytes 2-3 the count of a read; the rest is what the line delivers.
// A second read on the same link takes whatever the first request left over.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "modbus/client.hpp"
#include "modbus/rtu_link.hpp"
#include "modbus/tcp_link.hpp"

namespace {

using namespace korvane::modbus;

// The answer bytes in pieces; an exhausted stream behaves like a line whose time limit passed.
class ScriptedStream final : public ByteStream {
 public:
  ScriptedStream(std::span<const std::uint8_t> answer, std::size_t piece) : answer_(answer), piece_(piece) {}

  Status write_all(std::span<const std::uint8_t>, Deadline) override { return korvane::ok(); }
  Result<std::size_t> read_some(std::span<std::uint8_t> buffer, Deadline) override {
    const std::size_t size = std::min({piece_, buffer.size(), answer_.size()});
    std::memcpy(buffer.data(), answer_.data(), size);
    answer_ = answer_.subspan(size);
    return size;
  }
  void discard_input() override {}
  bool closed_by_peer() const override { return false; }

 private:
  std::span<const std::uint8_t> answer_;
  std::size_t piece_;
};

void run_request(Client& client, unsigned function, std::uint16_t count) {
  static const std::array<std::uint16_t, 3> kValues{1, 2, 3};
  switch (function) {
    case 0:
      (void)client.read_coils(0, count);
      break;
    case 1:
      (void)client.read_discrete_inputs(0, count);
      break;
    case 2:
      (void)client.read_holding_registers(0, count);
      break;
    case 3:
      (void)client.read_input_registers(0, count);
      break;
    case 4:
      (void)client.write_single_coil(0, true);
      break;
    case 5:
      (void)client.write_single_register(0, 7);
      break;
    case 6:
      (void)client.write_multiple_coils(0, std::vector<bool>(count % 2000, true));
      break;
    default:
      (void)client.write_multiple_registers(0, kValues);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const bool rtu = (data[0] & 1U) != 0;
  const unsigned function = (data[0] >> 1) & 7U;
  const std::size_t piece = std::max<std::size_t>(1, data[1]);
  const auto count = static_cast<std::uint16_t>((data[2] << 8) | data[3]);
  auto stream = std::make_unique<ScriptedStream>(std::span(data + 4, size - 4), piece);
  std::unique_ptr<Link> link;
  if (rtu) {
    link = std::make_unique<RtuLink>(std::move(stream), std::chrono::microseconds(0),
                                     std::chrono::nanoseconds(0));
  } else {
    link = std::make_unique<TcpLink>(std::move(stream));
  }
  Client client(std::move(link), 1, std::chrono::milliseconds(1000));
  run_request(client, function, count);
  (void)client.read_holding_registers(0, 2);
  return 0;
}
