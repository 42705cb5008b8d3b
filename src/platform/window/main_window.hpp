#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/app_context.hpp"

namespace korvane::platform::window {

// Shows `view` in a new top-level window made from the definition: title, inner size, minimum inner size,
// resizability, icon and the background shown until the page paints. The operating system places it. Call it
// before the view's first load.
GtkWindow* create_main_window(const WindowDefinition& definition, const WindowIcon& icon,
                              WebKitWebView* view);

}  // namespace korvane::platform::window
