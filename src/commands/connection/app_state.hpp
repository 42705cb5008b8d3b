#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "util/mutex.hpp"

namespace korvane::connection {

struct ModbusConnection;

// The open links and the current one, each behind its own lock. Lock order: active_connection, then connections.
struct AppState {
  Mutex<std::optional<std::string>> active_connection;
  Mutex<std::map<std::string, std::shared_ptr<ModbusConnection>>> connections;
};

std::shared_ptr<AppState> create_app_state();

}  // namespace korvane::connection
