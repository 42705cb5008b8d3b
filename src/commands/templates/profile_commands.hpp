#pragma once

#include <string>
#include <vector>

#include "commands/templates/connection_profile.hpp"
#include "db/db_state.hpp"
#include "util/result.hpp"

namespace korvane::templates {

// Every readable profile, by name in byte order.
Result<std::vector<ConnectionProfile>> list_profiles(db::DbStateLock& db_state);

Result<std::string> save_profile(ConnectionProfile profile, db::DbStateLock& db_state);

Result<ConnectionProfile> load_profile(const std::string& id, db::DbStateLock& db_state);

// An id without a row is no error.
Status<> delete_profile(const std::string& id, db::DbStateLock& db_state);

// Stores the profile of the text under a fresh id, whatever id the text holds; gives that id.
Result<std::string> import_profile(const std::string& json, db::DbStateLock& db_state);

// The stored profile as pretty JSON text.
Result<std::string> export_profile(const std::string& id, db::DbStateLock& db_state);

}  // namespace korvane::templates
