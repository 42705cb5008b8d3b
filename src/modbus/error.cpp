/*
 * Builds the Error values through one factory per way a request can fail, so kind, text and flags
 * are set together.
 */
#include "modbus/error.hpp"

#include <system_error>
#include <utility>

namespace korvane::modbus {

std::string system_text(int error) {
  return std::generic_category().message(error);
}

Error Error::exception(std::uint8_t code) {
  // to_string takes the byte as an int, so code 2 reads "code 2" and not a control character.
  return {ErrorKind::exception, "exception response with code " + std::to_string(code), code};
}

Error Error::transport(std::string message) {
  return {ErrorKind::transport, std::move(message)};
}

Error Error::ended(std::string message) {
  // Shares its kind with transport(), so only the flag tells the two apart.
  return {ErrorKind::transport, std::move(message), 0, true};
}

Error Error::timeout(std::string message) {
  return {ErrorKind::timeout, std::move(message)};
}

Error Error::protocol(std::string message) {
  return {ErrorKind::protocol, std::move(message)};
}

Error Error::wrong_quantity(std::string message) {
  return {ErrorKind::wrong_quantity, std::move(message)};
}

Error Error::request_too_large() {
  return {ErrorKind::request_too_large, "request PDU size exceeded"};
}

}  // namespace korvane::modbus
