#pragma once

// An in-process Modbus server on libmodbus's server API, serving on its own thread: TCP on 127.0.0.1 at a
// free port, or RTU on a pseudo-terminal whose other end the client opens. Tests fill its data and may
// choose, per request, to answer normally, with an exception code, late, with raw bytes, not at all, or
// by closing the connection.
//
// libmodbus's RTU server serves one unit (1-247) and never answers unit 0 (broadcast); a request to any
// other unit makes it ignore the next frame on the line, as a bus device waiting out a foreign answer.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "util/result.hpp"

namespace korvane::test_peers {

struct PeerRequest {
  std::uint8_t unit = 0;
  std::uint8_t function = 0;
  std::uint16_t address = 0;
  std::vector<std::uint8_t> adu;  // the whole request frame as received
};

struct PeerReply {
  enum class Kind { normal, exception, silent, raw, close };
  Kind kind = Kind::normal;
  std::uint8_t exception_code = 0;
  std::vector<std::uint8_t> raw;  // Kind::raw: the whole answer frame, sent as it is
  std::chrono::milliseconds delay{0};

  static PeerReply normal() { return {}; }
  static PeerReply exception(std::uint8_t code) { return {Kind::exception, code, {}, {}}; }
  static PeerReply silent() { return {Kind::silent, 0, {}, {}}; }
  static PeerReply raw_bytes(std::vector<std::uint8_t> bytes) { return {Kind::raw, 0, std::move(bytes), {}}; }
  static PeerReply close() { return {Kind::close, 0, {}, {}}; }
  PeerReply& after(std::chrono::milliseconds wait) {
    delay = wait;
    return *this;
  }
};

using PeerBehaviour = std::function<PeerReply(const PeerRequest&)>;

class LibmodbusPeer {
 public:
  // TCP on the given loopback address and port (0: a free one).
  static korvane::Result<std::unique_ptr<LibmodbusPeer>> tcp(const std::string& address = "127.0.0.1",
                                                             std::uint16_t port = 0);
  static korvane::Result<std::unique_ptr<LibmodbusPeer>> rtu(std::uint8_t unit);
  ~LibmodbusPeer();
  LibmodbusPeer(const LibmodbusPeer&) = delete;
  LibmodbusPeer& operator=(const LibmodbusPeer&) = delete;

  std::uint16_t port() const;              // TCP
  const std::string& client_path() const;  // RTU: the pty end for the client

  // Every table spans addresses 0-65535 and starts all zero.
  // The pymodbus script's pattern on addresses below `count`: coil n on for even n, discrete input n on
  // for n divisible by 3, holding register n = n, input register n = 65535 - n.
  void fill_pattern(std::uint16_t count);
  void set_coils(std::uint16_t address, const std::vector<bool>& states);
  void set_discrete_inputs(std::uint16_t address, const std::vector<bool>& states);
  void set_holding_registers(std::uint16_t address, const std::vector<std::uint16_t>& values);
  void set_input_registers(std::uint16_t address, const std::vector<std::uint16_t>& values);
  std::vector<bool> coils(std::uint16_t address, std::size_t count) const;
  std::vector<std::uint16_t> holding_registers(std::uint16_t address, std::size_t count) const;

  // Decides how each following request is answered; the default answers normally.
  void set_behaviour(PeerBehaviour behaviour);
  // Requests received so far (those of other RTU units not counted).
  std::size_t requests_received() const;

  struct State;

 private:
  explicit LibmodbusPeer(std::unique_ptr<State> state);
  static korvane::Result<std::unique_ptr<LibmodbusPeer>> start(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace korvane::test_peers
