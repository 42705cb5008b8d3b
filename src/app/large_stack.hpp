#pragma once

#include <functional>

namespace korvane::app {

// Runs `work` on a thread of its own with an 8 MiB stack, as the main thread has, and waits for it.
void run_on_large_stack(std::function<void()> work);

// The same, without waiting: the thread runs on by itself.
void start_on_large_stack(std::function<void()> work);

}  // namespace korvane::app
