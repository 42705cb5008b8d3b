#pragma once

#include <functional>

#include "platform/app.hpp"
#include "platform/app_context.hpp"
#include "platform/command.hpp"
#include "util/result.hpp"

namespace korvane::platform {

using SetupHook = std::function<void(App&)>;

// Enters the event loop on this thread; when it is ready, creates the windows of the context and then runs
// the set-up hook. Returns when the window has been closed, or with an error text when the loop cannot start.
using EventLoop = std::function<Status<>(App&, AppContext, SetupHook, Dispatcher)>;

}  // namespace korvane::platform
