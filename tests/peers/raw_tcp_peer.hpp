#pragma once

// A Modbus TCP peer on 127.0.0.1 that answers with exactly the bytes a test scripts, for faults that a real
// server does not make: an answer sent in pieces with pauses between (a drip that outlasts the client's time
// limit), and connections that it closes, resets, hangs or forgets on its own, at a request or while idle.
// It serves on its own thread and counts the connections it accepted and the requests it read.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "util/result.hpp"

namespace korvane::test_peers {

using Frame = std::vector<std::uint8_t>;

struct RawAnswer {
  // After the answer: keep serving the connection, close it, reset it, go on reading its requests without
  // ever answering them again (a gateway whose slot is stuck), or drop it without a word to the client, as a
  // device that is switched off does (needs CAP_NET_ADMIN: see can_forget).
  enum class Then { keep, close, reset, hang, forget };
  std::vector<Frame> pieces;           // sent one after another
  std::chrono::milliseconds pause{0};  // before each piece after the first
  Then then = Then::keep;
  // Before `then`: an end that comes just after the answer, when the client may have sent its next request.
  std::chrono::milliseconds then_after{0};
};

// Answers one request frame (MBAP header and PDU as received).
using RawScript = std::function<RawAnswer(const Frame& request)>;

// A normal answer: registers n = n for reads of function 3 or 4, the echo for writes of function 5 or 6.
Frame counting_answer(const Frame& request);

// A normal answer, and the connection closed 5 ms after it, as some gateways and small devices do: a quick
// client's next request is then already on its way, and the close resets the connection under it.
RawAnswer answer_then_close(const Frame& request);

class RawTcpPeer {
 public:
  // Listens at `port` (0: a free one), which a peer that has gone may have held before.
  static korvane::Result<std::unique_ptr<RawTcpPeer>> start(RawScript script, std::uint16_t port = 0);
  ~RawTcpPeer();
  RawTcpPeer(const RawTcpPeer&) = delete;
  RawTcpPeer& operator=(const RawTcpPeer&) = delete;

  std::uint16_t port() const;
  std::size_t connections_accepted() const;
  std::size_t requests_received() const;

  // Ends, hangs or forgets every open connection from the peer's side, and waits until it is done.
  void end_connections(RawAnswer::Then how);

  // Whether this process may drop connections without a word (TCP repair mode).
  static bool can_forget();

  struct State;

 private:
  explicit RawTcpPeer(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace korvane::test_peers
