/*
 * Creates the app handle, registers the states that need no database, builds the context on a
 * large stack and enters the event loop. The loop receives start_setup_application and
 * dispatch_command as callbacks. Every way out ends the process without unwinding: status 0 when
 * the loop ends normally, 101 when the context or the loop fails.
 */
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "app-config/app_context.hpp"
#include "app/fatal_stop.hpp"
#include "app/large_stack.hpp"
#include "app/lib.hpp"
#include "commands/connection/app_state.hpp"
#include "commands/discovery/scan_state.hpp"
#include "commands/logging/logging_state.hpp"
#include "platform/event_loop.hpp"

namespace korvane::app {
namespace {

platform::AppContext build_context_on_large_stack(platform::EmbeddedFiles embedded_files) {
  std::optional<platform::AppContext> context;
  run_on_large_stack([&] {
    // An exception that left the thread's function would terminate the program, so it is caught
    // here and turned into an empty optional, which is tested after the join.
    try {
      context = app_config::build_app_context(embedded_files);
    } catch (const std::exception&) {
      context.reset();
    }
  });
  if (!context) {
    (void)std::fputs("building the application context failed\n", stderr);
    (void)std::fflush(stderr);
    std::_Exit(101);
  }
  return std::move(*context);
}

}  // namespace

void register_startup_states(platform::App& app) {
  app.manage(connection::create_app_state());
  app.manage(std::make_shared<discovery::ScanStateLock>());
  app.manage(std::make_shared<logging::LoggingStateLock>());
}

void run(platform::EmbeddedFiles embedded_files, const platform::EventLoop& event_loop) {
  // The handle lives until the process ends: tasks keep a reference to it.
  auto* app = new platform::App();
  // These states are in place before the loop gets dispatch_command, so a command that arrives
  // before the database is ready can already find them.
  register_startup_states(*app);
  auto context = build_context_on_large_stack(embedded_files);
  auto ended = event_loop(*app, std::move(context), start_setup_application, dispatch_command);
  if (!ended) fatal_stop("Failed to run the event loop", ended.error());
  // The window was closed: end at once, without joining running tasks or running destructors.
  std::_Exit(0);
}

}  // namespace korvane::app
