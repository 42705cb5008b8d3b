#include "platform/window/page_bridge.hpp"

#include <memory>
#include <string>

#include "platform/app_origin.hpp"
#include "platform/window/automation.hpp"
#include "platform/window/ipc_script.hpp"

namespace korvane::platform::window {
namespace {

// The web view's side of one channel; lives as long as the web view, on the main thread only.
struct PageBridge {
  std::shared_ptr<PageChannel> channel;
  // The page's open request for what waits in the outbox, with the script context to answer it in.
  WebKitScriptMessageReply* poll = nullptr;
  JSCContext* poll_context = nullptr;

  ~PageBridge() { drop_poll(); }

  void drop_poll() {
    if (poll == nullptr) return;
    webkit_script_message_reply_unref(poll);
    g_object_unref(poll_context);
    poll = nullptr;
    poll_context = nullptr;
  }

  // Answers the open request with everything that waits, if both are there.
  void flush() {
    if (poll == nullptr) return;
    std::string batch = channel->take_batch();
    if (batch.empty()) return;
    JSCValue* value = jsc_value_new_string(poll_context, batch.c_str());
    webkit_script_message_reply_return_value(poll, value);
    g_object_unref(value);
    drop_poll();
  }
};

constexpr const char* kBridgeKey = "korvane-page-bridge";

std::shared_ptr<PageBridge>& bridge_of(WebKitWebView* view) {
  return *static_cast<std::shared_ptr<PageBridge>*>(g_object_get_data(G_OBJECT(view), kBridgeKey));
}

// Called from any thread when the outbox has something for the page. Always through an idle source, which
// only the main thread dispatches: g_main_context_invoke would run the flush on a worker that finds the
// context free.
void schedule_flush(const std::weak_ptr<PageBridge>& bridge) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        if (auto alive = static_cast<std::weak_ptr<PageBridge>*>(data)->lock()) alive->flush();
        return G_SOURCE_REMOVE;
      },
      new std::weak_ptr<PageBridge>(bridge),
      [](gpointer data) { delete static_cast<std::weak_ptr<PageBridge>*>(data); });
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* view = WEBKIT_WEB_VIEW(data);
  PageBridge& bridge = *bridge_of(view);
  char* text = jsc_value_to_string(value);
  const char* uri = webkit_web_view_get_uri(view);
  auto delivery = bridge.channel->receive(text, uri != nullptr ? uri : "");
  g_free(text);
  if (!delivery) {
    webkit_script_message_reply_return_error_message(reply, delivery.error().c_str());
    return TRUE;
  }
  if (*delivery == Delivery::poll) {
    // A newer request replaces the open one, which then ends its polling.
    bridge.drop_poll();
    bridge.poll = webkit_script_message_reply_ref(reply);
    bridge.poll_context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  } else {
    JSCValue* accepted = jsc_value_new_null(jsc_value_get_context(value));
    webkit_script_message_reply_return_value(reply, accepted);
    g_object_unref(accepted);
  }
  bridge.flush();
  return TRUE;
}

void add_start_script(WebKitUserContentManager* manager, const std::string& source) {
  const std::string origin_pattern = app_url("*");
  const char* allow_list[] = {origin_pattern.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

WebKitUserContentManager* channel_content_manager(const std::string& key, bool automation) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  if (automation) add_start_script(manager, page_error_recorder_script());
  add_start_script(manager, ipc_script(key));
  return manager;
}

}  // namespace

WebKitWebView* create_channel_web_view(WebKitWebContext* context, App& app, Dispatcher dispatcher,
                                       ChannelSettings settings, bool automation) {
  WebKitUserContentManager* manager = channel_content_manager(settings.key, automation);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", manager, "is-controlled-by-automation",
                                            automation ? TRUE : FALSE, nullptr));

  auto bridge = std::make_shared<PageBridge>();
  std::weak_ptr<PageBridge> weak_bridge = bridge;
  bridge->channel = PageChannel::create(app, std::move(dispatcher), std::move(settings),
                                        [weak_bridge] { schedule_flush(weak_bridge); });
  std::weak_ptr<PageChannel> channel = bridge->channel;
  app.set_event_sink([channel](std::string_view event, const Json& payload) {
    if (auto alive = channel.lock()) alive->publish(event, payload);
  });
  g_object_set_data_full(G_OBJECT(view), kBridgeKey, new std::shared_ptr<PageBridge>(std::move(bridge)),
                         [](gpointer data) { delete static_cast<std::shared_ptr<PageBridge>*>(data); });

  const std::string detailed = "script-message-with-reply-received::" + std::string(kChannelHandler);
  g_signal_connect_object(manager, detailed.c_str(), G_CALLBACK(on_message), view, G_CONNECT_DEFAULT);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      manager, std::string(kChannelHandler).c_str(), nullptr);
  g_object_unref(manager);
  return view;
}

}  // namespace korvane::platform::window
