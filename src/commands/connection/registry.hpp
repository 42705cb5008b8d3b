#pragma once

// Adding a link to the registry and finding the link that a command works on.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "commands/connection/app_state.hpp"
#include "util/result.hpp"

namespace korvane::connection {

inline constexpr std::string_view kNoActiveConnection = "No active connection";
inline constexpr std::string_view kConnectionNotFound = "Connection not found";

// Stores a newly opened link under a fresh id and makes it the current one; the two locks are taken one
// after the other. Returns the id.
std::string register_connection(AppState& state, ModbusConnection link);

// The given id unchanged (the empty text too), else a copy of the current one, else "No active connection".
Result<std::string> resolve_connection_id(AppState& state, std::optional<std::string> connection_id);

// Runs `request` on the link with that id while the connections lock is held, for the whole Modbus
// exchange; "Connection not found" when the id is not a key. `request` takes a ModbusConnection& and returns
// a Result<T> with a text error.
template <typename Request>
auto with_connection(AppState& state, const std::string& id, Request&& request)
    -> std::invoke_result_t<Request, ModbusConnection&> {
  auto connections = state.connections.lock();
  auto found = connections->find(id);
  if (found == connections->end()) return Err{std::string(kConnectionNotFound)};
  return std::forward<Request>(request)(found->second);
}

// resolve_connection_id, then with_connection: the steps that reads and writes share.
template <typename Request>
auto with_resolved_connection(AppState& state, std::optional<std::string> connection_id, Request&& request)
    -> std::invoke_result_t<Request, ModbusConnection&> {
  auto id = resolve_connection_id(state, std::move(connection_id));
  if (!id) return Err{id.take_error()};
  return with_connection(state, *id, std::forward<Request>(request));
}

}  // namespace korvane::connection
