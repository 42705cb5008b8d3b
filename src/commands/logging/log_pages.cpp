#include "commands/logging/log_pages.hpp"

#include <cstdint>

namespace korvane::logging {
namespace {

// Enough for the pages that the next row goes to, kept between two stored values.
constexpr std::int64_t kLogPagesKept = std::int64_t{1} << 20;

}  // namespace

void trim_log_pages(db::Database& db) {
  db.trim_cache(kLogPagesKept);
}

}  // namespace korvane::logging
