#pragma once

#include <cstdint>
#include <string>

#include "util/result.hpp"

namespace korvane::modbus {

// What kind of failure ended a request; the register scan tells exceptions apart by code.
enum class ErrorKind {
  exception,          // the device answered with an exception response
  transport,          // the socket or serial line failed, or the peer closed it
  timeout,            // no (complete) answer within the request's time limit
  protocol,           // an answer that cannot be decoded or does not belong to the request
  wrong_quantity,     // a well-formed answer that carries another number of values than the request asked
  request_too_large,  // the request's PDU would exceed 253 bytes; nothing was sent
};

struct Error {
  ErrorKind kind;
  std::string message;
  std::uint8_t exception_code = 0;  // meaningful for ErrorKind::exception only
  bool ended_by_peer = false;       // transport only: the peer closed or reset the connection

  bool is_exception() const { return kind == ErrorKind::exception; }

  static Error exception(std::uint8_t code);
  static Error transport(std::string message);
  // A transport failure because the peer closed the stream (end of stream, reset, broken pipe).
  static Error ended(std::string message);
  static Error timeout(std::string message);
  static Error protocol(std::string message);
  static Error wrong_quantity(std::string message);
  static Error request_too_large();
};

// The system's text for an errno value (strerror's, but safe to call from any thread).
std::string system_text(int error);

template <typename T>
using Result = korvane::Result<T, Error>;
using Status = korvane::Status<Error>;

}  // namespace korvane::modbus
