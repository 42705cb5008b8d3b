#pragma once

#include "platform/app_context.hpp"
#include "platform/embedded_files.hpp"

namespace korvane::app_config {

// The application context fixed at build time: identity, the window `main` with its icon and grants, and the
// front-end files it shows.
platform::AppContext build_app_context(platform::EmbeddedFiles embedded_files);

}  // namespace korvane::app_config
