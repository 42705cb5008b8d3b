#pragma once

#include <functional>

#include "platform/app.hpp"
#include "platform/app_context.hpp"
#include "platform/command.hpp"

namespace korvane::platform {

using SetupHook = std::function<void(App&)>;

// Enters the event loop on this thread; when it is ready runs the set-up hook. Never returns: the process ends
// inside the loop.
[[noreturn]] void run_event_loop(App& app, AppContext context, SetupHook setup, Dispatcher dispatcher);

}  // namespace korvane::platform
