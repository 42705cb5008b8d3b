/*
 * Lets an automation session drive the app's existing web view, and supplies a script that records
 * page errors for later reading. allow_automation stores the view, name and version in one
 * AutomationTarget, which is handed to both signal handlers. When a session starts, it is told the
 * name and version, and its request for a web view is answered with that same view.
 */
#include "platform/window/automation.hpp"

#include <array>
#include <charconv>

namespace korvane::platform::window {
namespace {

struct AutomationTarget {
  // Borrowed: no reference is taken, so the view must outlive the target.
  WebKitWebView* view;
  std::string product_name;
  // Major, minor and micro number of the version.
  std::array<guint64, 3> version{};
};

// "MAJOR.MINOR.MICRO"; missing or unreadable parts stay 0.
std::array<guint64, 3> version_numbers(const std::string& version) {
  std::array<guint64, 3> numbers{};
  const char* at = version.data();
  const char* end = version.data() + version.size();
  for (auto& number : numbers) {
    auto [next, error] = std::from_chars(at, end, number);
    // The number is stored before this test, so the part that ends the loop still counts if it was
    // readable: "1.4.2" gives 1, 4, 2 and "2.1-beta" gives 2, 1, 0. A part too large for the type
    // stays 0.
    if (error != std::errc() || next == end || *next != '.') break;
    at = next + 1;
  }
  return numbers;
}

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  // No new view is made, so the session works on the page the app already shows.
  return static_cast<AutomationTarget*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  const auto* target = static_cast<AutomationTarget*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, target->product_name.c_str());
  webkit_application_info_set_version(info, target->version[0], target->version[1], target->version[2]);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // Connected for each session as it starts, since the signal belongs to the session and not to
  // the context.
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

// The property is defined without being writable, so page code cannot assign another array to it,
// while the listeners go on appending to this one. Errors raised before the script runs are not
// recorded.
const char* page_error_recorder_script() {
  return R"js((() => {
  const errors = [];
  Object.defineProperty(window, '__KORVANE_PAGE_ERRORS__', { value: errors });
  window.addEventListener('error', (event) => {
    errors.push(`error: ${event.message || String(event.error)} (${event.filename}:${event.lineno})`);
  });
  window.addEventListener('unhandledrejection', (event) => {
    const reason = event.reason;
    errors.push(`unhandled rejection: ${reason instanceof Error ? reason.message : String(reason)}`);
  });
})();)js";
}

void allow_automation(WebKitWebContext* context, WebKitWebView* view, const std::string& product_name,
                      const std::string& version) {
  auto* target = new AutomationTarget{view, product_name, version_numbers(version)};
  webkit_web_context_set_automation_allowed(context, TRUE);
  // The signal connection owns the target, and the function below deletes it when the handler is
  // disconnected, at the latest with the context.
  g_signal_connect_data(
      context, "automation-started", G_CALLBACK(on_automation_started), target,
      [](gpointer data, GClosure*) { delete static_cast<AutomationTarget*>(data); }, G_CONNECT_DEFAULT);
}

}  // namespace korvane::platform::window
