#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "commands/connection/modbus_connection.hpp"
#include "util/mutex.hpp"

namespace korvane::connection {

// The open links and the current one, each behind its own lock. Lock order: active_connection, then
// connections. The links are held by value: nothing outside the map can keep one open after it is removed.
struct AppState {
  Mutex<std::optional<std::string>> active_connection;
  Mutex<std::map<std::string, ModbusConnection>> connections;
};

std::shared_ptr<AppState> create_app_state();

}  // namespace korvane::connection
