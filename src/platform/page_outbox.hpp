#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "platform/command.hpp"

namespace korvane::platform {

// What waits to go to the page, events and command answers in the order they were queued, as one stream.
// The page receives it as a JSON array of items: {"e":[subscription ids],"p":payload} for an event,
// {"c":call,"ok":value} or {"c":call,"err":text} for an answer. Thread-safe.
class PageOutbox {
 public:
  // `wake` is called, on the queueing thread, when items wait and no delivery has been asked for yet.
  explicit PageOutbox(std::function<void()> wake) : wake_(std::move(wake)) {}

  void push_event(std::span<const std::uint64_t> subscriptions, std::string_view payload_json);
  // Dropped when the page has been replaced since the call was made in `document`.
  void push_answer(std::uint64_t document, std::uint64_t call, const CommandResult& result);

  // Everything queued since the last take, as one JSON array text; empty when nothing waits.
  std::string take_batch();

  // The current document; a new one drops what waits for the old one.
  std::uint64_t document() const;
  void start_document();

 private:
  // Room beyond a written answer for the rest of its item and the batch's brackets.
  static constexpr std::size_t kItemRoom = 64;

  void append(std::string item, const std::uint64_t* document);

  std::function<void()> wake_;
  mutable std::mutex mutex_;
  std::string items_;
  bool wake_asked_ = false;
  std::uint64_t document_ = 0;
};

// JSON text of a value for the page, written as records are written (members in their order, the program's
// number form); invalid UTF-8 in strings is replaced rather than refused.
std::string page_json(const Json& value);

}  // namespace korvane::platform
