/*
 * Runs a libmodbus server on a thread of its own. The tcp and rtu factories prepare a State and
 * pass it to start, which adds the wake eventfd and the data tables before the constructor
 * launches serve. That loop polls the descriptors and gives readable ones to handle, which
 * receives a request, asks the behaviour for a reply and carries it out. One mutex guards the
 * tables, the behaviour and the request count, which the public methods share with the thread. The
 * client list belongs to the thread until the State destructor has joined it.
 */
#include "libmodbus_peer.hpp"

#include <arpa/inet.h>
#include <modbus/modbus.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace korvane::test_peers {

// One entry for each 16-bit address, so a single address taken from a request is always inside the
// tables.
constexpr int kTableSize = 65536;
// Exception codes that modbus_reply_exception accepts; others are framed by hand.
constexpr unsigned kLibmodbusExceptionLimit = MODBUS_EXCEPTION_MAX;

// Owns the descriptors, the libmodbus objects and the thread. Fields outside the mutex are set
// before the thread starts or are used by the thread alone, apart from the atomic stopping flag.
struct LibmodbusPeer::State {
  bool rtu = false;
  modbus_t* ctx = nullptr;
  modbus_mapping_t* mapping = nullptr;
  // An eventfd that is written once, at shutdown, and never read. It therefore stays readable and
  // ends both a running pause and the next poll in serve.
  int wake = -1;
  int listen_fd = -1;
  std::vector<int> clients;
  std::uint16_t port = 0;
  int master = -1;
  // The slave end stays open here so that the master does not report a hang-up whenever no client
  // has the pseudo-terminal open.
  int held_slave = -1;
  std::string client_path;

  mutable std::mutex mutex;
  PeerBehaviour behaviour;
  std::size_t received = 0;
  std::atomic<bool> stopping{false};
  std::thread thread;

  ~State() {
    // The flag is set before the wake-up, and the thread is joined before anything it uses is
    // closed or freed. A State whose set-up failed has no thread, and perhaps no eventfd, so each
    // part is checked first.
    stopping = true;
    if (wake >= 0) {
      const std::uint64_t one = 1;
      (void)::write(wake, &one, sizeof one);
    }
    if (thread.joinable()) thread.join();
    for (const int fd : clients)
      ::close(fd);
    for (const int fd : {listen_fd, master, held_slave, wake}) {
      if (fd >= 0) ::close(fd);
    }
    if (mapping != nullptr) modbus_mapping_free(mapping);
    if (ctx != nullptr) modbus_free(ctx);
  }

  // Waits for `delay` unless the peer is stopped first; false when stopped.
  bool pause(std::chrono::milliseconds delay) const {
    pollfd entry{wake, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(delay.count())) == 0;
  }

  void send_exception(int fd, const std::uint8_t* request, std::uint8_t code) {
    // The header length is 7 on TCP and 1 on RTU, and the unit is the header's last byte:
    // request[6] or request[0], with the function code right after it.
    const int header = modbus_get_header_length(ctx);
    const std::uint8_t unit = request[header - 1];
    const auto function = static_cast<std::uint8_t>(request[header] | 0x80U);
    if (code > 0 && code < kLibmodbusExceptionLimit) {
      modbus_reply_exception(ctx, request, code);
    } else if (rtu) {
      // libmodbus appends the checksum to a raw RTU message, so the frame holds three bytes only.
      const std::uint8_t frame[] = {unit, function, code};
      modbus_send_raw_request(ctx, frame, sizeof frame);
    } else {
      // The transaction number is copied from the request so the client can match the answer. The
      // length field is 3: unit, function and code. Function 3 comes back as 0x83.
      const std::uint8_t frame[] = {request[0], request[1], 0, 0, 0, 3, unit, function, code};
      (void)::send(fd, frame, sizeof frame, MSG_NOSIGNAL);
    }
  }

  void drop_client(int fd) {
    ::close(fd);
    clients.erase(std::remove(clients.begin(), clients.end(), fd), clients.end());
  }

  void handle(int fd) {
    // One context serves all connections, so it has to point at this descriptor before libmodbus
    // receives or replies.
    modbus_set_socket(ctx, fd);
    std::uint8_t request[MODBUS_TCP_MAX_ADU_LENGTH];
    const int size = modbus_receive(ctx, request);
    // libmodbus returns 0 for a request it ignores, such as one for another RTU unit; it is
    // neither counted nor shown to the behaviour.
    if (size == 0) return;
    if (size < 0) {
      // On TCP a failed receive, which includes the client closing, ends that connection. On RTU
      // the master is the only line, so it stays open for the next frame.
      if (!rtu) drop_client(fd);
      return;
    }
    const int header = modbus_get_header_length(ctx);
    // The address is sent high byte first: bytes 0x00 and 0x48 give 72.
    PeerRequest seen{request[header - 1], request[header],
                     static_cast<std::uint16_t>((request[header + 1] << 8) | request[header + 2]),
                     std::vector<std::uint8_t>(request, request + size)};
    PeerReply reply;
    {
      const std::lock_guard lock(mutex);
      ++received;
      // The behaviour runs with the mutex held, so it must not call peer methods that take the
      // same mutex; that would deadlock.
      if (behaviour) reply = behaviour(seen);
    }
    // The mutex is free during the delay, so tests can still change data, and a late normal answer
    // uses the tables as they are when it is sent. Other clients wait too, since one thread serves
    // them all.
    if (reply.delay.count() > 0 && !pause(reply.delay)) return;
    switch (reply.kind) {
      case PeerReply::Kind::normal: {
        // modbus_reply reads the tables and, for write requests, changes them.
        const std::lock_guard lock(mutex);
        modbus_reply(ctx, request, size, mapping);
        break;
      }
      case PeerReply::Kind::exception:
        send_exception(fd, request, reply.exception_code);
        break;
      case PeerReply::Kind::raw:
        (void)::write(fd, reply.raw.data(), reply.raw.size());
        break;
      case PeerReply::Kind::close:
        // A pseudo-terminal has no connection to close, so on RTU this reply acts like silence.
        if (!rtu) drop_client(fd);
        break;
      case PeerReply::Kind::silent:
        break;
    }
  }

  void serve() {
    while (!stopping) {
      // Rebuilt every round because clients come and go; the wake eventfd is always entry 0.
      std::vector<pollfd> watched{{wake, POLLIN, 0}};
      if (rtu) {
        watched.push_back({master, POLLIN, 0});
      } else {
        watched.push_back({listen_fd, POLLIN, 0});
        for (const int fd : clients)
          watched.push_back({fd, POLLIN, 0});
      }
      if (::poll(watched.data(), watched.size(), -1) < 0) continue;
      if (watched[0].revents != 0) return;
      if (!rtu && (watched[1].revents & POLLIN) != 0) {
        const int fd = modbus_tcp_accept(ctx, &listen_fd);
        if (fd >= 0) clients.push_back(fd);
      }
      for (std::size_t i = 1; i < watched.size(); ++i) {
        // A connection accepted in this round is not in the watched list yet, so its first request
        // is handled in the next one.
        if (watched[i].fd == listen_fd || watched[i].revents == 0) continue;
        handle(watched[i].fd);
      }
    }
  }
};

namespace {

// Reads errno, so it must be called directly after the failing call. modbus_strerror knows
// libmodbus's own error numbers as well as the system's.
std::string failure(const char* what) {
  return std::string(what) + ": " + modbus_strerror(errno);
}

}  // namespace

LibmodbusPeer::LibmodbusPeer(std::unique_ptr<State> state) : state_(std::move(state)) {
  // The thread gets the plain State pointer, which stays valid because the State destructor joins
  // the thread before the object goes away.
  state_->thread = std::thread([state = state_.get()] { state->serve(); });
}

korvane::Result<std::unique_ptr<LibmodbusPeer>> LibmodbusPeer::start(std::unique_ptr<State> state) {
  // modbus_reply waits the response time-out before some exception answers (a bad count): keep it short.
  modbus_set_response_timeout(state->ctx, 0, 1);
  state->wake = ::eventfd(0, EFD_CLOEXEC);
  state->mapping = modbus_mapping_new(kTableSize, kTableSize, kTableSize, kTableSize);
  if (state->wake < 0 || state->mapping == nullptr) return Err{failure("peer set-up")};
  return std::unique_ptr<LibmodbusPeer>(new LibmodbusPeer(std::move(state)));
}

// Defined here, where State is a complete type; the shutdown itself is in the State destructor.
LibmodbusPeer::~LibmodbusPeer() = default;

korvane::Result<std::unique_ptr<LibmodbusPeer>> LibmodbusPeer::tcp(const std::string& address,
                                                                   std::uint16_t port) {
  auto state = std::make_unique<State>();
  state->ctx = modbus_new_tcp(address.c_str(), port);
  if (state->ctx == nullptr) return Err{failure("modbus_new_tcp")};
  state->listen_fd = modbus_tcp_listen(state->ctx, 8);
  if (state->listen_fd < 0) return Err{failure("modbus_tcp_listen")};
  sockaddr_storage bound{};
  // With port 0 the system picks the port, so the real one is read back from the listening socket.
  socklen_t length = sizeof bound;
  ::getsockname(state->listen_fd, reinterpret_cast<sockaddr*>(&bound), &length);
  state->port = ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  return start(std::move(state));
}

korvane::Result<std::unique_ptr<LibmodbusPeer>> LibmodbusPeer::rtu(std::uint8_t unit) {
  auto state = std::make_unique<State>();
  state->rtu = true;
  char name[128] = {};
  if (::openpty(&state->master, &state->held_slave, name, nullptr, nullptr) != 0)
    return Err{failure("openpty")};
  termios raw{};
  ::tcgetattr(state->held_slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(state->held_slave, TCSANOW, &raw);
  state->client_path = name;
  state->ctx = modbus_new_rtu(state->client_path.c_str(), 115200, 'N', 8, 1);
  if (state->ctx == nullptr || modbus_set_slave(state->ctx, unit) != 0) return Err{failure("modbus_new_rtu")};
  // Served on the master end; the client opens the slave end by its path.
  modbus_set_socket(state->ctx, state->master);
  return start(std::move(state));
}

std::uint16_t LibmodbusPeer::port() const {
  // No lock is needed: the port is set before the thread starts and does not change afterwards.
  return state_->port;
}

const std::string& LibmodbusPeer::client_path() const {
  return state_->client_path;
}

// A count of 4 gives coils 1, 0, 1, 0, discrete inputs 1, 0, 0, 1, holding registers 0 to 3 and
// input registers 65535 down to 65532. Entries from count upwards keep their values.
void LibmodbusPeer::fill_pattern(std::uint16_t count) {
  const std::lock_guard lock(state_->mutex);
  for (std::uint16_t n = 0; n < count; ++n) {
    state_->mapping->tab_bits[n] = n % 2 == 0 ? 1 : 0;
    state_->mapping->tab_input_bits[n] = n % 3 == 0 ? 1 : 0;
    state_->mapping->tab_registers[n] = n;
    state_->mapping->tab_input_registers[n] = static_cast<std::uint16_t>(65535 - n);
  }
}

// As in the other setters, the caller keeps address plus size within the table's 65536 entries.
// The lock covers the whole update, so a normal answer never shows half of it.
void LibmodbusPeer::set_coils(std::uint16_t address, const std::vector<bool>& states) {
  const std::lock_guard lock(state_->mutex);
  for (std::size_t i = 0; i < states.size(); ++i)
    state_->mapping->tab_bits[address + i] = states[i] ? 1 : 0;
}

void LibmodbusPeer::set_discrete_inputs(std::uint16_t address, const std::vector<bool>& states) {
  const std::lock_guard lock(state_->mutex);
  for (std::size_t i = 0; i < states.size(); ++i) {
    state_->mapping->tab_input_bits[address + i] = states[i] ? 1 : 0;
  }
}

void LibmodbusPeer::set_holding_registers(std::uint16_t address, const std::vector<std::uint16_t>& values) {
  const std::lock_guard lock(state_->mutex);
  std::copy(values.begin(), values.end(), state_->mapping->tab_registers + address);
}

void LibmodbusPeer::set_input_registers(std::uint16_t address, const std::vector<std::uint16_t>& values) {
  const std::lock_guard lock(state_->mutex);
  std::copy(values.begin(), values.end(), state_->mapping->tab_input_registers + address);
}

std::vector<bool> LibmodbusPeer::coils(std::uint16_t address, std::size_t count) const {
  const std::lock_guard lock(state_->mutex);
  std::vector<bool> states(count);
  for (std::size_t i = 0; i < count; ++i)
    states[i] = state_->mapping->tab_bits[address + i] != 0;
  return states;
}

std::vector<std::uint16_t> LibmodbusPeer::holding_registers(std::uint16_t address, std::size_t count) const {
  const std::lock_guard lock(state_->mutex);
  const auto* first = state_->mapping->tab_registers + address;
  return {first, first + count};
}

void LibmodbusPeer::set_behaviour(PeerBehaviour behaviour) {
  // The lock waits for a running behaviour to return, so the old one is no longer in use once this
  // method is done.
  const std::lock_guard lock(state_->mutex);
  state_->behaviour = std::move(behaviour);
}

std::size_t LibmodbusPeer::requests_received() const {
  // A request is counted before it is answered, so a client that has its answer finds that request
  // included.
  const std::lock_guard lock(state_->mutex);
  return state_->received;
}

}  // namespace korvane::test_peers
