/*
 * Answers the web view's decide-policy signal so that a navigation goes ahead only to an address
 * that is_app_origin accepts.
 */
#include "platform/window/navigation_guard.hpp"

#include "platform/app_origin.hpp"

namespace korvane::platform::window {
namespace {

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  // FALSE leaves the response to WebKit's own default.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri != nullptr && is_app_origin(uri)) return FALSE;
  }
  // A new-window request gets here without its address being looked at, so even one for the app's
  // own page is refused.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

void keep_on_app_origin(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
}

}  // namespace korvane::platform::window
