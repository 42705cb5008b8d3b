/*
 * Calls the database memory configuration before anything else, then passes the embedded files and
 * the window's event loop to run, which never returns.
 */
#include "app-config/embedded_files.hpp"
#include "app/lib.hpp"
#include "db/memory_settings.hpp"
#include "platform/window/window_event_loop.hpp"

int main(int argc, char** argv) {
  using namespace korvane;
  db::configure_memory_use();
  app::run(app_config::embedded_files(),
           platform::window::window_event_loop(platform::window::window_options(argc, argv)));
}
