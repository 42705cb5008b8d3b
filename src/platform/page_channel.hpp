#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/app.hpp"
#include "platform/command.hpp"
#include "platform/page_outbox.hpp"
#include "platform/permissions.hpp"
#include "util/result.hpp"

namespace korvane::platform {

struct ChannelSettings {
  // The per-run key that every message of the page must carry.
  std::string key;
  std::string window_label;
  std::vector<PermissionGrant> grants;
};

// How a message of the page was taken: a call (answered later through the outbox) or the page asking for
// what waits in the outbox.
enum class Delivery { call, poll };

// The native end of the page's command channel, without the web view. The page posts JSON messages
// {"key", "document", "kind": "command" | "platform" | "poll", "call", "name", "args"}; commands go to the
// dispatcher, platform operations through the window's grants, and every answer and event comes back through
// one ordered outbox, which the page asks for with a poll. The document that polls last is the page: a poll
// from a new document drops the subscriptions and unanswered calls of the old one, and later calls and polls
// of the old one are refused.
class PageChannel : public std::enable_shared_from_this<PageChannel> {
 public:
  // `wake` as for PageOutbox: something waits for the page.
  static std::shared_ptr<PageChannel> create(App& app, Dispatcher dispatcher, ChannelSettings settings,
                                             std::function<void()> wake);

  // Takes one message of the page whose top frame is at `page_uri`; an error is the refusal text.
  Result<Delivery> receive(std::string_view message, std::string_view page_uri);

  // Queues the event for every subscription of its name; callable from any thread.
  void publish(std::string_view event, const Json& payload);

  std::string take_batch() { return outbox_.take_batch(); }

  PageChannel(App& app, Dispatcher dispatcher, ChannelSettings settings, std::function<void()> wake);

 private:
  void start_document(std::string document);
  CommandResult run_platform_operation(const std::string& operation, const Json& args);
  std::uint64_t subscribe(std::string event);
  void unsubscribe(std::uint64_t id);

  App& app_;
  Dispatcher dispatcher_;
  ChannelSettings settings_;
  PageOutbox outbox_;
  // The id of the page's current document and of those it replaced; only touched by receive, on one thread.
  // A replaced page may still post for a moment (its web process is swapped out, not stopped), and a poll of
  // it must not take the channel back from the page that replaced it.
  std::string document_;
  std::unordered_set<std::string> replaced_documents_;
  std::mutex subscriptions_mutex_;
  std::map<std::string, std::vector<std::uint64_t>, std::less<>> subscribers_;
  std::map<std::uint64_t, std::string> events_;
  // Never reused, so an event queued for a gone subscription reaches no later one.
  std::uint64_t next_subscription_ = 1;
};

}  // namespace korvane::platform
