#pragma once

#include <string_view>
#include <vector>

#include "commands/templates/connection_profile.hpp"
#include "db/database.hpp"
#include "util/result.hpp"

namespace korvane::templates {

// The eleven columns of `profiles` in table order. Registers that do not read as a list of register
// configurations are none; integers keep their low bits; NULL is none only in the optional columns.
Result<ConnectionProfile> profile_from_row(const db::Statement& row);

// Every row of the running list statement that reads, in statement order; never an error.
std::vector<ConnectionProfile> read_profiles(db::Statement& statement);

// Binds the id as ?1 of the one-profile statement and reads its first row; no row is db::kNoRows.
Result<ConnectionProfile> read_profile(db::Statement& statement, std::string_view id);

}  // namespace korvane::templates
