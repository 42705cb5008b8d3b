#pragma once

#include <webkit2/webkit2.h>

namespace korvane::platform::window {

// The program's own rendering settings of its web view, whatever GL the machine has: WebKit's compositing
// off, so the page is painted on the CPU into one backing store and an animated element repaints only its own
// box.
void use_program_rendering(WebKitWebView* view);

}  // namespace korvane::platform::window
