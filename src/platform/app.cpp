#include "platform/app.hpp"

#include <glib.h>

namespace korvane::platform {

void App::emit(std::string_view event, const Json& payload) const {
  std::shared_lock lock(sink_mutex_);
  if (sink_) sink_(event, payload);
}

void App::set_event_sink(EventSink sink) {
  std::unique_lock lock(sink_mutex_);
  sink_ = std::move(sink);
}

Result<std::filesystem::path> App::app_data_dir() const {
  const char* data_dir = g_get_user_data_dir();
  if (data_dir == nullptr || *data_dir == '\0') return Err("no user data folder is known");
  if (identifier_.empty()) return Err("the application identifier is empty");
  return std::filesystem::path(data_dir) / identifier_;
}

}  // namespace korvane::platform
