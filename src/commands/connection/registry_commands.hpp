#pragma once

// The commands that list, inspect and close registered links.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/connection/app_state.hpp"
#include "commands/connection/connection_info.hpp"
#include "util/result.hpp"

namespace korvane::connection {

// One entry per link in the map's order; does not say which link is current.
Result<std::vector<ConnectionInfo>> list_connections(const std::shared_ptr<AppState>& state);

// "connected" when there is a current link and it is still registered, else "disconnected".
Result<std::string> get_connection_status(const std::shared_ptr<AppState>& state);

// Closes the link with that id, or the current one when none is given; no other link becomes current.
// An id that is not registered changes nothing. Never fails.
Status<> disconnect(std::optional<std::string> connection_id, const std::shared_ptr<AppState>& state);

}  // namespace korvane::connection
