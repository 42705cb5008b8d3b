#include "commands/connection/registry_commands.hpp"

namespace korvane::connection {

Result<std::vector<ConnectionInfo>> list_connections(const std::shared_ptr<AppState>& state) {
  std::vector<ConnectionInfo> listed;
  auto connections = state->connections.lock();
  listed.reserve(connections->size());
  for (const auto& [id, link] : *connections)
    listed.push_back(to_connection_info(id, link));
  return listed;
}

Result<std::string> get_connection_status(const std::shared_ptr<AppState>& state) {
  auto active = state->active_connection.lock();
  if (!*active) return std::string("disconnected");
  const bool registered = state->connections.lock()->contains(**active);
  return std::string(registered ? "connected" : "disconnected");
}

Status<> disconnect(std::optional<std::string> connection_id, const std::shared_ptr<AppState>& state) {
  const std::string id =
      connection_id ? std::move(*connection_id) : state->active_connection.lock()->value_or(std::string());
  state->connections.lock()->erase(id);
  auto active = state->active_connection.lock();
  if (*active == id) active->reset();
  return ok();
}

}  // namespace korvane::connection
