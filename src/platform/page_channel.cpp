/*
 * Checks each message a page posts, then routes it: a poll may make its document the current one,
 * a platform operation runs at once, and a command goes to the dispatcher. Answers and published
 * events all end in the outbox, whose document number ties an answer to the page that asked.
 * Subscriptions live in two maps under one mutex, changed together. A page has to poll before its
 * first call, since only a poll can introduce a new document.
 */
#include "platform/page_channel.hpp"

#include <algorithm>

#include "json/text_parser.hpp"
#include "platform/app_origin.hpp"
#include "platform/command_args.hpp"

namespace korvane::platform {
namespace {

struct Message {
  std::string document;
  std::string kind;
  std::uint64_t call = 0;
  std::string name;
  Json args;
};

// Checks the fields and copies them out of the JSON. The key is checked by the caller beforehand.
Result<Message> read_message(const Json& message) {
  const auto text = [&](const char* field) -> const std::string* {
    auto it = message.find(field);
    return it != message.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
  };
  const std::string* document = text("document");
  // An empty id must be refused: document_ is empty until the first poll, so it would pass for the
  // current page.
  if (document == nullptr || document->empty()) return Err("malformed channel message: no document");
  const std::string* kind = text("kind");
  if (kind == nullptr) return Err("malformed channel message: no kind");
  Message read{*document, *kind, 0, {}, Json::object()};
  // A poll needs no call number or name, so it leaves before they are checked.
  if (read.kind == "poll") return read;
  if (read.kind != "command" && read.kind != "platform")
    return Err("malformed channel message: unknown kind " + read.kind);
  auto call = message.find("call");
  const std::string* name = text("name");
  // A call number of 7 is accepted, while -1, 7.0 and "7" are refused.
  if (call == message.end() || !call->is_number_unsigned() || name == nullptr) {
    return Err("malformed channel message: a call needs a call number and a name");
  }
  read.call = call->get<std::uint64_t>();
  read.name = *name;
  // Without args the empty object stays, so a missing parameter is reported by its key.
  if (auto args = message.find("args"); args != message.end()) read.args = *args;
  return read;
}

}  // namespace

std::shared_ptr<PageChannel> PageChannel::create(App& app, Dispatcher dispatcher, ChannelSettings settings,
                                                 std::function<void()> wake) {
  return std::make_shared<PageChannel>(app, std::move(dispatcher), std::move(settings), std::move(wake));
}

PageChannel::PageChannel(App& app, Dispatcher dispatcher, ChannelSettings settings,
                         std::function<void()> wake)
    : app_(app),
      dispatcher_(std::move(dispatcher)),
      settings_(std::move(settings)),
      outbox_(std::move(wake)) {}

Result<Delivery> PageChannel::receive(std::string_view text, std::string_view page_uri) {
  // A page string may hold a lone surrogate (a pasted text, say). The page's JSON.stringify writes it as an
  // escape that the parser refuses, which would fail the whole message, so it is read as U+FFFD instead.
  const auto readable = json::with_lone_surrogates_replaced(text);
  // With exceptions off, text that does not parse gives a discarded value, which is no object and
  // is refused below.
  Json message = Json::parse(readable ? std::string_view(*readable) : text, nullptr, false);
  if (!message.is_object()) return Err("malformed channel message: not a JSON object");
  auto key = message.find("key");
  if (key == message.end() || !key->is_string() || key->get_ref<const std::string&>() != settings_.key) {
    return Err("channel call refused: the message does not carry this run's key");
  }
  if (!is_app_origin(page_uri)) {
    return Err("channel call refused: the page " + std::string(page_uri) + " is not on the app's origin");
  }
  auto read = read_message(message);
  if (!read) return Err(read.take_error());
  // With "a" current, a poll from "b" passes and makes "b" current, but a command from "b" before
  // that poll is refused. Afterwards "a" is in the replaced set, so even its polls are refused.
  if (read->document != document_ && (read->kind != "poll" || replaced_documents_.contains(read->document))) {
    return Err("channel call refused: the message comes from a page that has been replaced");
  }
  if (read->kind == "poll") {
    if (read->document != document_) start_document(std::move(read->document));
    return Delivery::poll;
  }

  // Read after the document check, so the number stands for the page that sent this call. If
  // another page takes over before the answer is ready, the number no longer matches and the
  // outbox drops it.
  const std::uint64_t document = outbox_.document();
  const std::uint64_t call = read->call;
  if (read->kind == "platform") {
    // The operation runs right here, so its answer is already queued when receive returns.
    outbox_.push_answer(document, call, run_platform_operation(read->name, read->args));
    return Delivery::call;
  }
  // A command may finish after the channel is gone; its answer is then dropped. weak_from_this
  // works only on a channel held by a shared_ptr, as create makes it.
  std::weak_ptr<PageChannel> channel = weak_from_this();
  Request request{read->name, std::move(read->args), [channel, document, call](const CommandResult& result) {
                    if (auto alive = channel.lock()) alive->outbox_.push_answer(document, call, result);
                  }};
  invoke_command(app_, dispatcher_, std::move(request));
  return Delivery::call;
}

CommandResult PageChannel::run_platform_operation(const std::string& operation, const Json& args) {
  // The grant is checked before the name, so an operation without a grant never reaches the code
  // below.
  if (!is_granted(settings_.grants, settings_.window_label, operation)) {
    return Err(operation_refused_text(operation, settings_.window_label));
  }
  if (operation == kListenOperation) {
    return call_with(
        operation, args, app_,
        [this](std::string event) { return Result<std::uint64_t>(subscribe(std::move(event))); },
        Arg<std::string>{"event"});
  }
  if (operation == kUnlistenOperation) {
    return call_with(
        operation, args, app_,
        [this](std::uint64_t id) {
          // An unknown id is ignored, so unlistening twice also answers ok.
          unsubscribe(id);
          return Status<>(ok());
        },
        Arg<std::uint64_t>{"id"});
  }
  // Granted but not offered by this platform.
  return Err(operation_refused_text(operation, settings_.window_label));
}

std::uint64_t PageChannel::subscribe(std::string event) {
  std::lock_guard lock(subscriptions_mutex_);
  const std::uint64_t id = next_subscription_++;
  // This must come before the move of `event` in the next line. Each id stands both in its event's
  // list here and in events_.
  subscribers_[event].push_back(id);
  events_.emplace(id, std::move(event));
  return id;
}

void PageChannel::unsubscribe(std::uint64_t id) {
  std::lock_guard lock(subscriptions_mutex_);
  auto event = events_.find(id);
  if (event == events_.end()) return;
  // Found without a check, because every id in events_ is also listed under its event name.
  auto subscribers = subscribers_.find(event->second);
  std::erase(subscribers->second, id);
  // No empty list is kept, so publish can take a missing entry to mean that nobody listens.
  if (subscribers->second.empty()) subscribers_.erase(subscribers);
  events_.erase(event);
}

void PageChannel::publish(std::string_view event, const Json& payload) {
  std::vector<std::uint64_t> ids;
  {
    std::lock_guard lock(subscriptions_mutex_);
    auto subscribers = subscribers_.find(event);
    if (subscribers == subscribers_.end()) return;
    // Copied so that writing the payload and the outbox's wake call happen without the
    // subscriptions lock.
    ids = subscribers->second;
  }
  outbox_.push_event(ids, page_json(payload));
}

void PageChannel::start_document(std::string document) {
  // The first page replaces nothing, so no empty id is recorded.
  if (!document_.empty()) replaced_documents_.insert(std::move(document_));
  document_ = std::move(document);
  {
    std::lock_guard lock(subscriptions_mutex_);
    // next_subscription_ is not reset: if the old page held ids 1 and 2, the new page's first one
    // is 3.
    subscribers_.clear();
    events_.clear();
  }
  // Moves the outbox to a new document number, which drops queued items and turns away late
  // answers to the old page.
  outbox_.start_document();
}

}  // namespace korvane::platform
