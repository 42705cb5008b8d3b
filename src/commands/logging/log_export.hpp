#pragma once

#include <filesystem>
#include <string>

#include "db/db_state.hpp"
#include "util/result.hpp"

namespace korvane::logging {

// Writes every stored value of the session, oldest first, to `path` as "csv" or "json" (compared exactly).
// The rows are read under the database lock; the text is built and written without any lock.
Status<> export_log(const std::string& session_id, const std::string& format,
                    const std::filesystem::path& path, db::DbStateLock& db_state);

}  // namespace korvane::logging
