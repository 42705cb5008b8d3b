#pragma once

#include <string>

#include "commands/device_templates/device_template.hpp"
#include "db/db_state.hpp"
#include "util/result.hpp"

namespace korvane::device_templates {

// The template stored under the id: "DB error: {}" when the statement cannot be prepared, "Template not
// found: {}" for every later failure, no row included, with the database layer's text.
Result<DeviceTemplate> fetch_template(db::DbStateLock& db_state, const std::string& id);

// Stores the template as a user row under its id, or under a new id when that is empty, replacing any row
// with that id, a built-in one included; gives the id. The lock is held for the one INSERT only.
Result<std::string> store_user_template(db::DbStateLock& db_state, DeviceTemplate device_template);

}  // namespace korvane::device_templates
