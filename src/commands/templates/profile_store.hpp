#pragma once

#include <string>

#include "commands/templates/connection_profile.hpp"
#include "db/db_state.hpp"
#include "util/result.hpp"

namespace korvane::templates {

// The profile stored under the id: "DB error: {}" when the statement cannot be prepared, "Profile not
// found: {}" for every later failure, no row included, with the database layer's text.
Result<ConnectionProfile> fetch_profile(db::DbStateLock& db_state, const std::string& id);

// Stores the profile under its id, kept even when empty, or under a new id when it has none, replacing any
// row with that id; gives the id. The lock is held for the one INSERT only.
Result<std::string> store_profile(db::DbStateLock& db_state, ConnectionProfile profile);

}  // namespace korvane::templates
