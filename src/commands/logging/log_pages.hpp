#pragma once

// A session appends its rows at the end of log_data and its indexes, and a look back (the list's counts, the
// session screen, an export, a delete) walks a session's pages once: neither reads those pages again soon.
// Left in the page cache, whose size is set for the template library, a long session would stay in memory
// for the rest of the run.

#include "db/database.hpp"
#include "db/db_state.hpp"
#include "db/memory_settings.hpp"

namespace korvane::logging {

// After each stored value, under the database's lock: once the cache holds more than 1 MiB, every page that
// no statement is using goes (the template library's too; it reads them again from the file).
void trim_log_pages(db::Database& db);

// Runs `look_back(db::Database&)` under the database's lock, its statements done with on return, and lets go
// of the pages it read; the freed memory then goes back to the system, as the next look back may run on
// another thread, whose allocations would not reuse it.
template <typename LookBack>
auto look_back_at_logs(db::DbStateLock& db_state, LookBack look_back) {
  auto result = [&] {
    auto db = db_state.lock();
    auto read = look_back(db->db);
    trim_log_pages(db->db);
    return read;
  }();
  db::return_free_memory();
  return result;
}

}  // namespace korvane::logging
