#pragma once

#include <chrono>
#include <cstdint>

namespace korvane::logging {

// Milliseconds since 1970-01-01T00:00:00 UTC from the system's wall clock.
inline std::int64_t now_millis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace korvane::logging
