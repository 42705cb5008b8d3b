#pragma once

#include "platform/app_context.hpp"

namespace korvane::app_config {

// The application context fixed at build time: identity and the window `main`.
platform::AppContext build_app_context();

}  // namespace korvane::app_config
