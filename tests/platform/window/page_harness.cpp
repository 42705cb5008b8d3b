#include "page_harness.hpp"

#include <gtk/gtk.h>

#include <optional>

#include "platform/app_origin.hpp"
#include "platform/window/app_scheme.hpp"
#include "platform/window/navigation_guard.hpp"
#include "platform/window/page_bridge.hpp"

namespace korvane::testing {
namespace {

WebKitWebContext* test_web_context() {
  static WebKitWebContext* context = [] {
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new_ephemeral();
    WebKitWebContext* created = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    platform::window::serve_app_scheme(created, test_page());
    return created;
  }();
  return context;
}

}  // namespace

bool have_display() {
  static const bool initialised = gtk_init_check(nullptr, nullptr);
  return initialised;
}

bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(500);
  }
  return done();
}

void spin_for(std::chrono::milliseconds time) {
  spin_until([] { return false; }, time);
}

PageHarness::PageHarness(platform::Dispatcher dispatcher) : PageHarness(std::move(dispatcher), Options{}) {}

PageHarness::PageHarness(platform::Dispatcher dispatcher, Options options) {
  have_display();
  platform::ChannelSettings settings{
      kTestKey, "main", {{"plugin:event|listen", "main"}, {"plugin:event|unlisten", "main"}}};
  view_ = platform::window::create_channel_web_view(test_web_context(), app_, std::move(dispatcher),
                                                    std::move(settings), false);
  if (options.keep_on_app_origin) platform::window::keep_on_app_origin(view_);
  g_signal_connect(view_, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(data) = true;
                   }),
                   &loaded_);
  g_signal_connect(
      view_, "resource-load-started",
      G_CALLBACK(+[](WebKitWebView*, WebKitWebResource*, WebKitURIRequest* request, gpointer data) {
        static_cast<std::vector<std::string>*>(data)->emplace_back(webkit_uri_request_get_uri(request));
      }),
      &requested_);
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window_), 800, 600);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  gtk_widget_show_all(window_);
}

PageHarness::~PageHarness() {
  g_signal_handlers_disconnect_by_data(view_, &loaded_);
  g_signal_handlers_disconnect_by_data(view_, &requested_);
  gtk_widget_destroy(window_);
}

bool PageHarness::wait_for_load() {
  return spin_until([this] { return loaded_; });
}

bool PageHarness::load(const std::string& uri) {
  loaded_ = false;
  webkit_web_view_load_uri(view_, uri.c_str());
  return wait_for_load();
}

bool PageHarness::load_html(const std::string& html, const std::string& base_uri) {
  loaded_ = false;
  webkit_web_view_load_html(view_, html.c_str(), base_uri.c_str());
  return wait_for_load();
}

std::string PageHarness::uri() const {
  const char* uri = webkit_web_view_get_uri(view_);
  return uri != nullptr ? uri : "";
}

Result<PageValue> PageHarness::run(const std::string& body, std::chrono::milliseconds limit) {
  struct Outcome {
    bool done = false;
    std::optional<Result<PageValue>> result;
  };
  auto* outcome = new Outcome();
  webkit_web_view_call_async_javascript_function(
      view_, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* out = static_cast<Outcome*>(data);
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value == nullptr) {
          out->result = Err(std::string(error->message));
          g_error_free(error);
        } else {
          char* text = jsc_value_to_json(value, 0);
          out->result = text != nullptr ? PageValue::parse(text, nullptr, false) : PageValue();
          g_free(text);
          g_object_unref(value);
        }
        out->done = true;
      },
      outcome);
  // A result that arrives after the time-out finds its outcome still there.
  if (!spin_until([outcome] { return outcome->done; }, limit))
    return Err(std::string("the page did not answer in time"));
  Result<PageValue> result = std::move(*outcome->result);
  delete outcome;
  return result;
}

}  // namespace korvane::testing
