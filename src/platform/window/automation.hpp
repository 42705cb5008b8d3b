#pragma once

#include <string>

#include <webkit2/webkit2.h>

namespace korvane::platform::window {

// Lets WebKitWebDriver drive `view`: automation is allowed on `context`, and each session that starts is
// given this view (which must have been created controlled by automation).
void allow_automation(WebKitWebContext* context, WebKitWebView* view, const std::string& product_name,
                      const std::string& version);

}  // namespace korvane::platform::window
