/*
 * Hands the set-up hook to the GLib main loop as an idle source and then runs that loop on the
 * calling thread.
 */
#include "platform/event_loop.hpp"

#include <glib.h>

#include <cstdlib>

namespace korvane::platform {
namespace {

struct Startup {
  App* app;
  SetupHook setup;
};

}  // namespace

void run_event_loop(App& app, AppContext context, SetupHook setup, Dispatcher) {
  app.set_identifier(context.identifier);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  auto* startup = new Startup{&app, std::move(setup)};
  // The hook runs from inside the loop, once, because the callback returns G_SOURCE_REMOVE.
  // Removing the source then calls the last function, which frees the Startup.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* start = static_cast<Startup*>(data);
        start->setup(*start->app);
        return G_SOURCE_REMOVE;
      },
      startup, [](gpointer data) { delete static_cast<Startup*>(data); });
  g_main_loop_run(loop);
  std::_Exit(0);
}

}  // namespace korvane::platform
