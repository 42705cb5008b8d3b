#pragma once

#include "db/database.hpp"
#include "util/result.hpp"

namespace korvane::device_templates {

// Stores the built-in catalogue unless built-in rows are present; fails with "Seed error: {}".
Status<> seed_builtin_templates(db::Database& db);

}  // namespace korvane::device_templates
