#pragma once

#include <atomic>
#include <memory>

namespace korvane {

// Asks a running task or scan to stop; shared between the command that sets it and the worker that reads it.
using StopFlag = std::atomic<bool>;
using SharedStopFlag = std::shared_ptr<StopFlag>;

inline SharedStopFlag new_stop_flag() { return std::make_shared<StopFlag>(false); }

}  // namespace korvane
