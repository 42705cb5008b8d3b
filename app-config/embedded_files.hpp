#pragma once

#include "platform/embedded_files.hpp"

namespace korvane::app_config {

// The front-end build (dist/) as compiled into the program; generated at build time.
platform::EmbeddedFiles embedded_files();

}  // namespace korvane::app_config
