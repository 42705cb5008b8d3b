#pragma once

#include <string>

#include <webkit2/webkit2.h>

namespace korvane::platform::window {

// Lets WebKitWebDriver drive `view`: automation is allowed on `context`, and each session that starts is
// given this view (which must have been created controlled by automation).
void allow_automation(WebKitWebContext* context, WebKitWebView* view, const std::string& product_name,
                      const std::string& version);

// A script for the start of every document of a view under automation: it keeps the page's uncaught errors
// and unhandled promise rejections, as texts, in window.__KORVANE_PAGE_ERRORS__, for the end-to-end tests to
// read. A page that is not driven gets no such global.
const char* page_error_recorder_script();

}  // namespace korvane::platform::window
