#pragma once

#include <string>
#include <string_view>

namespace korvane::logging {

// The wrapper text of every failed statement of the logging commands.
inline std::string db_error(std::string_view cause) {
  return "DB error: " + std::string(cause);
}

}  // namespace korvane::logging
