#pragma once

#include <functional>

namespace korvane::platform {

// Runs the task on a worker thread. Workers are created on demand, so a long-running task (a scan, a logging
// session) never holds back a short one. The runtime is created on first use and never shut down.
void spawn(std::function<void()> task);

}  // namespace korvane::platform
