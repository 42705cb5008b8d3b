#pragma once

#include <map>
#include <string>

#include "util/mutex.hpp"
#include "util/stop_flag.hpp"

namespace korvane::logging {

// The stop flag of every logging session started in this run, by session id.
struct LoggingState {
  std::map<std::string, SharedStopFlag> sessions;
};

using LoggingStateLock = Mutex<LoggingState>;

}  // namespace korvane::logging
