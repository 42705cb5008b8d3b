#pragma once

#include <future>

namespace korvane::app {

// Registered while `setup_application` runs beside the window's thread; ready once the database is.
struct SetupDone {
  std::shared_future<void> ready;
};

}  // namespace korvane::app
