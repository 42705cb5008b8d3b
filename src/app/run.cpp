#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <system_error>

#include "app-config/app_context.hpp"
#include "app/fatal_stop.hpp"
#include "app/lib.hpp"
#include "commands/connection/app_state.hpp"
#include "commands/discovery/scan_state.hpp"
#include "commands/logging/logging_state.hpp"
#include "platform/event_loop.hpp"

namespace korvane::app {
namespace {

constexpr std::size_t kContextStackSize = std::size_t{8} * 1024 * 1024;

struct ContextBuild {
  platform::EmbeddedFiles embedded_files;
  std::optional<platform::AppContext> context;
};

void* build_context_thread(void* data) {
  auto* build = static_cast<ContextBuild*>(data);
  try {
    build->context = app_config::build_app_context(build->embedded_files);
  } catch (const std::exception&) {
    build->context.reset();
  }
  return nullptr;
}

// Builds the application context on a thread of its own with an 8 MiB stack and waits for it.
platform::AppContext build_context_on_large_stack(platform::EmbeddedFiles embedded_files) {
  ContextBuild build{embedded_files, std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextStackSize);
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, build_context_thread, &build);
  pthread_attr_destroy(&attributes);
  if (error != 0)
    fatal_stop("unable to create thread with 8MiB stack", std::system_category().message(error));
  pthread_join(thread, nullptr);
  if (!build.context) {
    (void)std::fputs("building the application context failed\n", stderr);
    (void)std::fflush(stderr);
    std::_Exit(101);
  }
  return std::move(*build.context);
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
  register_startup_states(*app);
  auto context = build_context_on_large_stack(embedded_files);
  auto ended = event_loop(*app, std::move(context), setup_application, dispatch_command);
  if (!ended) fatal_stop("Failed to run the event loop", ended.error());
  // The window was closed: end at once, without joining running tasks or running destructors.
  std::_Exit(0);
}

}  // namespace korvane::app
