#pragma once

#include "db/database.hpp"
#include "util/mutex.hpp"

namespace korvane::db {

// The one database connection; opened without SQLite's own mutex, so this lock is what serialises its use.
struct DbState {
  Database db;
};

using DbStateLock = Mutex<DbState>;

}  // namespace korvane::db
