/*
 * Adds links under new ids and settles which id a command means, taking one lock at a time.
 */
#include "commands/connection/registry.hpp"

#include "util/new_id.hpp"

namespace korvane::connection {

std::string register_connection(AppState& state, ModbusConnection link) {
  std::string id = new_id();
  // The link goes in before its id becomes current, so a command that reads the new id can find
  // it.
  state.connections.lock()->insert_or_assign(id, std::move(link));
  *state.active_connection.lock() = id;
  return id;
}

Result<std::string> resolve_connection_id(AppState& state, std::optional<std::string> connection_id) {
  // A given id is not looked up here; with_connection reports an unknown one.
  if (connection_id) return std::move(*connection_id);
  auto active = state.active_connection.lock();
  if (!*active) return Err{std::string(kNoActiveConnection)};
  // The id is copied while the lock is held. The link may still be removed before the connections
  // lock is taken, which then gives "Connection not found".
  return **active;
}

}  // namespace korvane::connection
