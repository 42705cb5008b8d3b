#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "json/value.hpp"

#include "util/result.hpp"

namespace korvane::platform {

using Json = json::Json;
using EventSink = std::function<void(std::string_view event, const Json& payload)>;

// The application handle: the registry of shared states by type and the way events reach the page.
// It lives until the process ends; tasks keep a reference to it.
class App {
 public:
  App() = default;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Registers a state once per type; a second registration of the same type is refused.
  template <typename T>
  bool manage(std::shared_ptr<T> state) {
    std::unique_lock lock(states_mutex_);
    return states_.emplace(std::type_index(typeid(T)), std::move(state)).second;
  }

  template <typename T>
  std::shared_ptr<T> state() const {
    std::shared_lock lock(states_mutex_);
    auto it = states_.find(std::type_index(typeid(T)));
    if (it == states_.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second);
  }

  // Sends an event to every subscriber of the page; callable from any thread. Without a sink it goes nowhere.
  void emit(std::string_view event, const Json& payload) const;
  void set_event_sink(EventSink sink);

  // Set from the application context when the event loop starts.
  void set_identifier(std::string identifier) { identifier_ = std::move(identifier); }
  const std::string& identifier() const { return identifier_; }
  // The user's data folder joined with the application identifier.
  Result<std::filesystem::path> app_data_dir() const;

 private:
  std::string identifier_;
  mutable std::shared_mutex states_mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
  mutable std::shared_mutex sink_mutex_;
  EventSink sink_;
};

}  // namespace korvane::platform
