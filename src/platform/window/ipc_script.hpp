#pragma once

#include <string>
#include <string_view>

namespace korvane::platform::window {

// The name of the script message handler that carries the channel; the script uses it by this name.
inline constexpr std::string_view kChannelHandler = "korvane";

// The script injected at document start into the top frame of the app's own pages: it defines
// window.__KORVANE_IPC__ (invoke, listen, unlisten) with the run's key in its closure, and keeps one request
// open through which the native side sends answers and events in order.
std::string ipc_script(std::string_view key);

}  // namespace korvane::platform::window
