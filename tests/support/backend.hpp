#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "json/value.hpp"

#include "platform/app.hpp"
#include "platform/command.hpp"
#include "temp_dir.hpp"

namespace korvane::testing {

using Json = json::Json;

struct Event {
  std::string name;
  Json payload;
};

// The whole backend in-process, started as the program starts it (states, database set-up in a temporary
// data folder), reached through the same command channel as the page.
class Backend {
 public:
  Backend();

  // Sends one command and waits for its answer.
  platform::CommandResult call(const std::string& command, Json args = Json::object(),
                               std::chrono::milliseconds limit = std::chrono::seconds(20));

  // Sends a command and returns at once; the answer lands in the returned slot.
  struct Pending {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<platform::CommandResult> result;
    platform::CommandResult wait(std::chrono::milliseconds limit = std::chrono::seconds(20));
  };
  std::shared_ptr<Pending> send(const std::string& command, Json args = Json::object());

  // Every event emitted so far, in emission order.
  std::vector<Event> events() const;
  // Waits until an event of that name has been emitted `count` times in all.
  bool wait_for_events(const std::string& name, std::size_t count,
                       std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

  platform::App& app() { return app_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }

 private:
  TempDir root_;
  std::filesystem::path data_dir_;
  platform::App app_;
  mutable std::mutex events_mutex_;
  mutable std::condition_variable events_changed_;
  std::vector<Event> events_;
};

}  // namespace korvane::testing
