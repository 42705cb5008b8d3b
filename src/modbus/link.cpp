#include "modbus/link.hpp"

#include <string>

namespace korvane::modbus {

Error not_sent_error(std::chrono::milliseconds timeout) {
  return Error::timeout("request not sent within " + std::to_string(timeout.count()) + " ms");
}

Error no_answer_error(std::chrono::milliseconds timeout, std::size_t partial, unsigned discarded) {
  std::string text = (partial > 0 ? "incomplete answer (" + std::to_string(partial) + " bytes) within "
                                  : std::string("no answer within ")) +
                     std::to_string(timeout.count()) + " ms";
  if (discarded > 0) {
    text += " (" + std::to_string(discarded) + (discarded == 1 ? " frame" : " frames") +
            " not belonging to the request discarded)";
  }
  return Error::timeout(std::move(text));
}

}  // namespace korvane::modbus
