/*
 * Runs the application inside the test process, sends it commands and records its events. The
 * constructor gives the application its own data folder and installs the event sink before it
 * registers the states and runs the set-up. A command's answer arrives through a callback in a
 * shared slot on which the caller can wait. Events are kept in a separate list under its own
 * mutex, so they can be read while a command is still running.
 */
#include "backend.hpp"

#include <glib.h>

#include <algorithm>
#include <stdexcept>

#include "app/lib.hpp"
#include "json/writer.hpp"

namespace korvane::testing {
namespace {

// GLib reads XDG_DATA_HOME once per process, so every backend of a process shares one root; each one gets its
// own identifier below it.
const std::filesystem::path& process_data_root() {
  // The order of these two statics matters: the folder must exist before the variable points to
  // it. Both are initialised once, on the first call.
  static TempDir root;
  static const bool pointed = g_setenv("XDG_DATA_HOME", root.path().c_str(), TRUE);
  (void)pointed;
  return root.path();
}

}  // namespace

Backend::Backend() {
  const auto& root = process_data_root();
  // Only the unique last part of this backend's own temporary folder is used. The data itself lies
  // under the process-wide root, two levels down, because the identifier contains a slash.
  auto identifier = root_.path().filename().string() + "/nl.korvane.diagnostics";
  app_.set_identifier(identifier);
  data_dir_ = root / identifier;
  // Set before the set-up below, so that events emitted there are recorded too.
  app_.set_event_sink([this](std::string_view name, const Json& payload) {
    std::lock_guard lock(events_mutex_);
    events_.push_back({std::string(name), payload});
    events_changed_.notify_all();
  });
  app::register_startup_states(app_);
  app::setup_application(app_);
}

platform::CommandResult Backend::Pending::wait(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex);
  // The predicate also covers an answer that came before the wait began; its notification would
  // otherwise be missed.
  if (!done.wait_for(lock, limit, [this] { return result.has_value(); })) {
    throw std::runtime_error("no answer within the time limit");
  }
  return *result;
}

std::shared_ptr<Backend::Pending> Backend::send(const std::string& command, Json args) {
  // The callback holds a share of the slot, so an answer that comes after the caller has timed out
  // still has somewhere to go.
  auto pending = std::make_shared<Pending>();
  platform::Request request{command, std::move(args), [pending](platform::CommandResult result) {
                              // A result written as text is read as the page reads it.
                              if (result) {
                                if (const auto text = json::written_text(*result))
                                  *result = Json::parse(*text);
                              }
                              std::lock_guard lock(pending->mutex);
                              pending->result = std::move(result);
                              pending->done.notify_all();
                            }};
  platform::invoke_command(app_, app::dispatch_command, std::move(request));
  return pending;
}

platform::CommandResult Backend::call(const std::string& command, Json args,
                                      std::chrono::milliseconds limit) {
  return send(command, std::move(args))->wait(limit);
}

std::vector<Event> Backend::events() const {
  std::lock_guard lock(events_mutex_);
  return events_;
}

bool Backend::wait_for_events(const std::string& name, std::size_t count,
                              std::chrono::milliseconds limit) const {
  std::unique_lock lock(events_mutex_);
  return events_changed_.wait_for(lock, limit, [&] {
    // Counts from the backend's start, so to wait for one more event a caller must add those
    // already emitted.
    return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(),
                                                  [&](const Event& e) { return e.name == name; })) >= count;
  });
}

}  // namespace korvane::testing
