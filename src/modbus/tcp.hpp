#pragma once

// Modbus TCP clients. Address parsing is the caller's: these take a ready socket address.

#include <sys/socket.h>

#include <chrono>
#include <cstdint>

#include "modbus/client.hpp"
#include "modbus/unique_fd.hpp"

namespace korvane::modbus::tcp {

inline constexpr std::chrono::milliseconds kDefaultRequestTimeout{1000};

// Opens a TCP connection within `connect_timeout` and binds a client for `unit` to it; nothing is sent.
// Errors: ErrorKind::transport with the system's text (e.g. "Connection refused"), or ErrorKind::timeout
// ("no connection within 3000 ms").
Result<Client> connect(const sockaddr& address, socklen_t address_length, std::uint8_t unit,
                       std::chrono::milliseconds connect_timeout);

// As connect, and the client opens the connection again at the first request after the device has closed or
// reset it, after a request failed or timed out on it, or after a header made no sense. That connect has the
// request's own limit (or `connect_timeout`, if that is shorter), which it shares with the request it
// precedes. A request that the device's close or reset ends before any of its answer came, on a connection
// that had served an earlier request, is sent once more on a fresh connection within the same limit.
Result<Client> connect_reopening(const sockaddr& address, socklen_t address_length, std::uint8_t unit,
                                 std::chrono::milliseconds connect_timeout);

// Binds a client for `unit` to an already connected stream socket, which it then owns.
Client attach(UniqueFd socket, std::uint8_t unit);

}  // namespace korvane::modbus::tcp
