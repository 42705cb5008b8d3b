/*
 * Serves scripted Modbus TCP answers from one thread, byte by byte as the script gives them. start
 * opens the listening socket and the constructor launches serve, which accepts clients and passes
 * readable ones to handle; that reads a frame, runs the script, sends the pieces and lets end
 * decide what becomes of the connection. end_connections hands its wish to the same thread and
 * waits, so connections are closed by the thread alone while it runs. The mutex guards that wish
 * and the two counters.
 */
#include "raw_tcp_peer.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "loopback_address.hpp"

namespace korvane::test_peers {

namespace {

// Transaction number (2 bytes), protocol (2), length (2) and unit (1); the function code follows
// at index 7.
constexpr std::size_t kMbapSize = 7;

std::string failure(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

// Functions 5 and 6 are answered by repeating the request's 12 bytes. For others each register
// holds its own address: address 16 and count 2 give length 7, byte count 4 and data 00 10 00 11.
// The request needs at least 12 bytes, and the byte count fits its one byte up to a count of 127.
Frame counting_answer(const Frame& request) {
  const std::uint8_t function = request[7];
  if (function == 5 || function == 6) return Frame(request.begin(), request.begin() + 12);
  const unsigned address = (request[8] << 8) | request[9];
  const unsigned count = (request[10] << 8) | request[11];
  Frame answer{request[0],
               request[1],
               0,
               0,
               static_cast<std::uint8_t>((3 + 2 * count) >> 8),
               static_cast<std::uint8_t>((3 + 2 * count) & 0xFF),
               request[6],
               function,
               static_cast<std::uint8_t>(2 * count)};
  for (unsigned n = address; n < address + count; ++n) {
    answer.push_back(static_cast<std::uint8_t>(n >> 8));
    answer.push_back(static_cast<std::uint8_t>(n & 0xFF));
  }
  return answer;
}

RawAnswer answer_then_close(const Frame& request) {
  return {{counting_answer(request)}, {}, RawAnswer::Then::close, std::chrono::milliseconds(5)};
}

struct RawTcpPeer::State {
  RawScript script;
  int listen_fd = -1;
  int wake = -1;
  std::uint16_t port = 0;
  // Like hung, used by the serving thread alone until it is joined, so no lock is needed.
  std::vector<int> clients;
  std::set<int> hung;  // clients whose requests are read and never answered
  std::thread thread;

  mutable std::mutex mutex;
  std::condition_variable done;
  std::optional<RawAnswer::Then> ending;  // asked of the thread by end_connections
  std::size_t accepted = 0;
  std::size_t received = 0;
  std::atomic<bool> stopping{false};

  ~State() {
    stopping = true;
    poke();
    if (thread.joinable()) thread.join();
    for (const int fd : clients)
      ::close(fd);
    for (const int fd : {listen_fd, wake}) {
      if (fd >= 0) ::close(fd);
    }
  }

  void poke() const {
    const std::uint64_t one = 1;
    (void)::write(wake, &one, sizeof one);
  }

  // Waits for `delay` unless the peer is stopped first; false when stopped.
  bool pause(std::chrono::milliseconds delay) const {
    // The poll only looks at the eventfd and does not read it, so serve still finds the wake-up
    // afterwards.
    pollfd entry{wake, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(delay.count())) == 0;
  }

  void end(int fd, RawAnswer::Then how) {
    if (how == RawAnswer::Then::keep) return;
    if (how == RawAnswer::Then::hang) {
      hung.insert(fd);
      return;
    }
    if (how == RawAnswer::Then::reset) {
      // Lingering for zero seconds makes close send a reset instead of the normal end of the
      // connection.
      const linger abort{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    if (how == RawAnswer::Then::forget) {
      // In repair mode a close sends nothing: the client still takes the connection for open.
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_REPAIR, &on, sizeof on);
    }
    ::close(fd);
    // The descriptor must leave both collections, since the system can give the same number to a
    // later connection, which would then count as hung.
    hung.erase(fd);
    std::erase(clients, fd);
  }

  // Reads one whole request frame; none when the client closed or sent something that is not one.
  static std::optional<Frame> read_request(int fd) {
    Frame frame(kMbapSize);
    if (::recv(fd, frame.data(), kMbapSize, MSG_WAITALL) != static_cast<ssize_t>(kMbapSize))
      return std::nullopt;
    // The length field counts the unit byte, which is already in the first 7 bytes. A length of 6
    // leaves 5 bytes to read, 12 in all.
    const std::size_t rest = ((frame[4] << 8) | frame[5]) - 1U;
    frame.resize(kMbapSize + rest);
    if (::recv(fd, frame.data() + kMbapSize, rest, MSG_WAITALL) != static_cast<ssize_t>(rest))
      return std::nullopt;
    return frame;
  }

  void handle(int fd) {
    auto request = read_request(fd);
    if (!request) {
      end(fd, RawAnswer::Then::close);
      return;
    }
    RawAnswer answer;
    {
      const std::lock_guard lock(mutex);
      ++received;
      // Requests on a hung connection are still read and counted, but the script does not see
      // them.
      if (hung.contains(fd)) return;
      // The script runs with the mutex held, so it must not call end_connections or the counter
      // methods of this peer.
      answer = script(*request);
    }
    for (std::size_t i = 0; i < answer.pieces.size(); ++i) {
      // The pause falls between pieces, not before the first one.
      if (i > 0 && !pause(answer.pause)) return;
      (void)::send(fd, answer.pieces[i].data(), answer.pieces[i].size(), MSG_NOSIGNAL);
    }
    if (answer.then_after.count() > 0 && !pause(answer.then_after)) return;
    end(fd, answer.then);
  }

  void serve() {
    while (!stopping) {
      {
        const std::lock_guard lock(mutex);
        if (ending) {
          // Goes through a copy because end removes entries from clients.
          for (const int fd : std::vector<int>(clients))
            end(fd, *ending);
          // Clearing the wish is what end_connections waits for, so it comes after the connections
          // have been dealt with.
          ending.reset();
          done.notify_all();
        }
      }
      std::vector<pollfd> watched{{wake, POLLIN, 0}, {listen_fd, POLLIN, 0}};
      for (const int fd : clients)
        watched.push_back({fd, POLLIN, 0});
      if (::poll(watched.data(), watched.size(), -1) < 0) continue;
      if ((watched[0].revents & POLLIN) != 0) {
        // Reading resets the eventfd; otherwise poll would return at once in every round. The loop
        // then starts over, to look at stopping and ending before any client is handled.
        std::uint64_t count = 0;
        (void)::read(wake, &count, sizeof count);
        continue;
      }
      if ((watched[1].revents & POLLIN) != 0) {
        const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          clients.push_back(fd);
          const std::lock_guard lock(mutex);
          ++accepted;
        }
      }
      // Clients start at entry 2, after the eventfd and the listener.
      for (std::size_t i = 2; i < watched.size(); ++i) {
        if (watched[i].revents != 0) handle(watched[i].fd);
      }
    }
  }
};

RawTcpPeer::RawTcpPeer(std::unique_ptr<State> state) : state_(std::move(state)) {
  state_->thread = std::thread([state = state_.get()] { state->serve(); });
}

RawTcpPeer::~RawTcpPeer() = default;

korvane::Result<std::unique_ptr<RawTcpPeer>> RawTcpPeer::start(RawScript script, std::uint16_t port) {
  auto state = std::make_unique<State>();
  state->script = std::move(script);
  state->wake = ::eventfd(0, EFD_CLOEXEC);
  state->listen_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (state->wake < 0 || state->listen_fd < 0) return Err{failure("socket")};
  // Lets a peer take a fixed port again while old connections on it are still in TIME_WAIT.
  const int reuse = 1;
  ::setsockopt(state->listen_fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  auto address = loopback_address(port);
  socklen_t length = sizeof address;
  if (::bind(state->listen_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(state->listen_fd, 8) != 0 ||
      ::getsockname(state->listen_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return Err{failure("listen")};
  }
  state->port = ntohs(address.sin_port);
  return std::unique_ptr<RawTcpPeer>(new RawTcpPeer(std::move(state)));
}

// Linux allows repair mode only with network administration rights, so this tries it on a
// throwaway socket; tests can ask before they use Then::forget.
bool RawTcpPeer::can_forget() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  const bool allowed = fd >= 0 && ::setsockopt(fd, IPPROTO_TCP, TCP_REPAIR, &on, sizeof on) == 0;
  if (fd >= 0) ::close(fd);
  return allowed;
}

std::uint16_t RawTcpPeer::port() const {
  return state_->port;
}

std::size_t RawTcpPeer::connections_accepted() const {
  const std::lock_guard lock(state_->mutex);
  return state_->accepted;
}

std::size_t RawTcpPeer::requests_received() const {
  const std::lock_guard lock(state_->mutex);
  return state_->received;
}

void RawTcpPeer::end_connections(RawAnswer::Then how) {
  std::unique_lock lock(state_->mutex);
  state_->ending = how;
  state_->poke();
  // The wait releases the mutex so that the thread can take the wish. If the thread is just about
  // to poll, the eventfd is already readable, so the wake-up is not lost.
  state_->done.wait(lock, [&] { return !state_->ending; });
}

}  // namespace korvane::test_peers
