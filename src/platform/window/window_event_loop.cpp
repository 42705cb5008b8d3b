/*
 * Runs the GTK main loop and builds the window from an idle callback inside it. The function that
 * window_event_loop returns packs its arguments into a Startup, queues the callback and blocks
 * until the window's destruction quits the loop. The callback opens the window first and runs the
 * setup hook second, both on the thread that runs the loop.
 */
#include "platform/window/window_event_loop.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <string_view>

#include "platform/app_origin.hpp"
#include "platform/channel_key.hpp"
#include "platform/window/app_scheme.hpp"
#include "platform/window/automation.hpp"
#include "platform/window/main_window.hpp"
#include "platform/window/navigation_guard.hpp"
#include "platform/window/page_bridge.hpp"
#include "platform/window/rendering.hpp"

namespace korvane::platform::window {
namespace {

// Lives on the stack of the event loop's function, which is still inside g_main_loop_run when the
// idle callback reaches it by pointer.
struct Startup {
  App& app;
  AppContext context;
  SetupHook setup;
  Dispatcher dispatcher;
  WindowOptions options;
  GMainLoop* loop;
};

// The web view keeps its data between runs, below the application's own data and cache folders.
WebKitWebContext* app_web_context(const App& app) {
  auto data = app.app_data_dir();
  // With no data folder to be had, the view runs on a new context with WebKit's default storage.
  if (!data) return webkit_web_context_new();
  const auto cache = std::filesystem::path(g_get_user_cache_dir()) / app.identifier();
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", (*data / "webview").c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  return context;
}

void open_main_window(Startup& start) {
  const AppContext& context = start.context;
  WebKitWebContext* web_context = app_web_context(start.app);
  serve_app_scheme(web_context, context.embedded_files);
  ChannelSettings settings{new_channel_key(), context.main_window.label, context.main_window_permissions};
  WebKitWebView* view = create_channel_web_view(web_context, start.app, start.dispatcher, std::move(settings),
                                                start.options.automation);
  use_program_rendering(view);
  keep_on_app_origin(view);
  GtkWindow* window = create_main_window(context.main_window, context.window_icon, view);
  // Closing the window ends the loop, and with it the program.
  g_signal_connect_swapped(window, "destroy", G_CALLBACK(g_main_loop_quit), start.loop);
  // When the page closes itself, destroying the window emits "destroy", which quits the loop as
  // well.
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  if (start.options.automation) allow_automation(web_context, view, context.product_name, context.version);
  // Loading comes last, so that the scheme, the message channel and the navigation guard are in
  // place for the first page.
  webkit_web_view_load_uri(view, app_url(context.main_window.url).c_str());
}

}  // namespace

WindowOptions window_options(int argc, char** argv) {
  WindowOptions options;
  // Starts past the program's name; arguments other than --automation are passed over.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--automation") options.automation = true;
  }
  return options;
}

EventLoop window_event_loop(WindowOptions options) {
  return [options](App& app, AppContext context, SetupHook setup, Dispatcher dispatcher) -> Status<> {
    // Unlike gtk_init, this returns FALSE without a display and does not end the process.
    if (!gtk_init_check(nullptr, nullptr)) return Err("cannot open the display");
    // Read before context is moved from below; app_web_context later names the cache folder by it.
    app.set_identifier(context.identifier);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    Startup start{app, std::move(context), std::move(setup), std::move(dispatcher), options, loop};
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto& ready = *static_cast<Startup*>(data);
          open_main_window(ready);
          ready.setup(ready.app);
          return G_SOURCE_REMOVE;
        },
        &start, nullptr);
    g_main_loop_run(loop);
    return ok();
  };
}

}  // namespace korvane::platform::window
