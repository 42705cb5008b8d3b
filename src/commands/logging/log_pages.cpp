#include "commands/logging/log_pages.hpp"

#include <cstdint>

#include "db/memory_settings.hpp"

namespace korvane::logging {
namespace {

// What a new row needs beyond this is read again from the file.
constexpr std::int64_t kLogPagesKept = std::int64_t{1} << 20;

}  // namespace

void trim_log_pages(db::Database& db) {
  db.trim_cache(kLogPagesKept);
}

void release_log_pages(db::Database& db) {
  trim_log_pages(db);
  db::return_free_memory();
}

}  // namespace korvane::logging
