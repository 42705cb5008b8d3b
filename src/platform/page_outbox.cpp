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
  std::string item = "{\"c\":" + std::to_string(call);
  item += result ? ",\"ok\":" + page_json(*result) : ",\"err\":" + page_json(Json(result.error()));
  item += '}';
  append(item, &document);
}

void PageOutbox::append(std::string_view item, const std::uint64_t* document) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (document != nullptr && *document != document_) return;
    if (!items_.empty()) items_ += ',';
    items_ += item;
    wake = !wake_asked_;
    wake_asked_ = true;
  }
  if (wake) wake_();
}

std::string PageOutbox::take_batch() {
  std::lock_guard lock(mutex_);
  wake_asked_ = false;
  if (items_.empty()) return {};
  std::string batch = "[" + items_ + "]";
  items_.clear();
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
