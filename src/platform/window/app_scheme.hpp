#pragma once

#include <webkit2/webkit2.h>

#include "platform/embedded_files.hpp"

namespace korvane::platform::window {

// Serves the embedded files, decoded, under the app's own origin in every web view of `context`. The scheme
// is registered secure and CORS-enabled, so the page's script module, fetches and secure-context APIs work.
// Once per context; the files must outlive it.
void serve_app_scheme(WebKitWebContext* context, EmbeddedFiles files);

}  // namespace korvane::platform::window
