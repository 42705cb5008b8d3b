#pragma once

#include <webkit2/webkit2.h>

namespace korvane::platform::window {

// Keeps the web view on the app's own origin: navigations of any frame elsewhere, and new windows, are
// refused.
void keep_on_app_origin(WebKitWebView* view);

}  // namespace korvane::platform::window
