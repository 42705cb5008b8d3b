#pragma once

#include "platform/event_loop.hpp"

namespace korvane::platform::window {

struct WindowOptions {
  // Lets WebKitWebDriver drive the window; off unless the program was started with --automation.
  bool automation = false;
};

WindowOptions window_options(int argc, char** argv);

// The GTK event loop: when it is ready, creates the window `main` of the context with its web view loading
// the page from the embedded files, then runs the set-up hook. Returns when the window has been closed.
EventLoop window_event_loop(WindowOptions options);

}  // namespace korvane::platform::window
