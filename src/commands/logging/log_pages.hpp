#pragma once

// A session appends its rows at the end of log_data and its indexes, and a look back (the list's counts, the
// session screen, an export, a delete) walks a session's pages once: neither reads those pages again soon.
// Left in the page cache, whose size is set for the template library, a long session would stay in memory
// for the rest of the run.

#include "db/database.hpp"
#include "db/db_state.hpp"

namespace korvane::logging {

// After each stored value, under the database's lock: past a little, the cache gives its unused pages back.
void trim_log_pages(db::Database& db);

// After a look back, under the database's lock: the same, and the freed memory goes back to the system, as
// the next look back may run on another thread, whose allocations would not reuse it.
void release_log_pages(db::Database& db);

// Runs `look_back(db::Database&)` under the database's lock, its statements done with on return, and then
// lets go of the pages it read.
template <typename LookBack>
auto look_back_at_logs(db::DbStateLock& db_state, LookBack look_back) {
  auto db = db_state.lock();
  auto result = look_back(db->db);
  release_log_pages(db->db);
  return result;
}

}  // namespace korvane::logging
