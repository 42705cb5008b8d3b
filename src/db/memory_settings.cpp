#include "db/memory_settings.hpp"

#include <malloc.h>
#include <sqlite3.h>

namespace korvane::db {
namespace {

// Freed memory up to this much stays with the process rather than going back to the system at once.
constexpr int kKeptFreeMemory = 32 << 20;

}  // namespace

void configure_memory_use() {
  // A sort in memory holds rows of many kilobytes each (the template library's). Taken a row at a time, and
  // kept when freed, that memory serves the next sort again instead of being faulted in anew.
  (void)sqlite3_config(SQLITE_CONFIG_SMALL_MALLOC, 1);
  // Safe here, where no other thread can be in malloc yet.
  (void)mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);  // NOLINT(concurrency-mt-unsafe)
}

void return_free_memory() {
  (void)malloc_trim(0);
}

}  // namespace korvane::db
