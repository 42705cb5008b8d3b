#pragma once

#include <string>
#include <string_view>

namespace korvane::db {

// The wrapper text of every failed statement of the commands.
inline std::string db_error(std::string_view cause) {
  return "DB error: " + std::string(cause);
}

}  // namespace korvane::db
