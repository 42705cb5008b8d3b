#pragma once

#include <webkit2/webkit2.h>

#include "platform/app.hpp"
#include "platform/command.hpp"
#include "platform/page_channel.hpp"

namespace korvane::platform::window {

// A web view of `context` whose pages on the app's own origin get the command channel: commands go to
// `dispatcher` through invoke_command, platform operations through the grants of `settings`, and the events
// of `app` (whose event sink it becomes) reach the page's subscribers. One such web view per App. With
// `automation`, the view can be handed to a WebDriver session and its pages record their errors.
WebKitWebView* create_channel_web_view(WebKitWebContext* context, App& app, Dispatcher dispatcher,
                                       ChannelSettings settings, bool automation);

}  // namespace korvane::platform::window
