#include "platform/page_outbox.hpp"

#include "json/writer.hpp"

namespace korvane::platform {

std::string page_json(const Json& value) {
  json::Writer writer(json::Layout::compact, json::InvalidUtf8::replace);
  json::write_json(writer, value);
  return writer.take();
}

void PageOutbox::push_event(std::span<const std::uint64_t> subscriptions, std::string_view payload_json) {
  std::string item = "{\"e\":[";
  for (std::size_t i = 0; i < subscriptions.size(); ++i) {
    if (i > 0) item += ',';
    item += std::to_string(subscriptions[i]);
  }
  item += "],\"p\":";
  item += payload_json;
  item += '}';
  append(item, nullptr);
}

void PageOutbox::push_answer(std::uint64_t document, std::uint64_t call, const CommandResult& result) {
  const Json error = result ? Json() : Json(result.error());
  const Json& value = result ? *result : error;
  json::Writer writer(json::Layout::compact, json::InvalidUtf8::replace);
  // A written value may be a history of a hundred megabytes: its room at once, and enough left for the
  // brackets of the batch, rather than copy after copy as the item grows.
  if (const auto text = json::written_text(value)) writer.reserve(text->size() + kItemRoom);
  writer.begin_object();
  writer.key("c");
  writer.unsigned_integer(call);
  writer.key(result ? "ok" : "err");
  json::write_json(writer, value);
  writer.end_object();
  append(writer.take(), &document);
}

void PageOutbox::append(std::string item, const std::uint64_t* document) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (document != nullptr && *document != document_) return;
    if (items_.empty()) {
      items_ = std::move(item);
    } else {
      items_ += ',';
      items_ += item;
    }
    wake = !wake_asked_;
    wake_asked_ = true;
  }
  if (wake) wake_();
}

std::string PageOutbox::take_batch() {
  std::lock_guard lock(mutex_);
  wake_asked_ = false;
  if (items_.empty()) return {};
  // In place where the items leave room, so a long answer is not copied once more.
  std::string batch = std::move(items_);
  items_.clear();
  batch.insert(batch.begin(), '[');
  batch += ']';
  return batch;
}

std::uint64_t PageOutbox::document() const {
  std::lock_guard lock(mutex_);
  return document_;
}

void PageOutbox::start_document() {
  std::lock_guard lock(mutex_);
  ++document_;
  items_.clear();
  wake_asked_ = false;
}

}  // namespace korvane::platform
