#include "db/memory_settings.hpp"

#include <malloc.h>
#include <sqlite3.h>

namespace korvane::db {
namespace {

// Freed memory up to this much stays at the end of a heap rather than going back to the system at once. Set,
// so that it does not rise with the largest block freed so far, and small: a worker thread's heap keeps that
// much where trimming later cannot reach it, and a large read there (the count of a week's session) would
// stay in memory for good.
constexpr int kKeptFreeMemory = 1 << 20;

}  // namespace

void configure_memory_use() {
  // A sort in memory holds rows of many kilobytes each (the template library's): taken a row at a time,
  // not in blocks of its own that are mapped and unmapped for every sort.
  (void)sqlite3_config(SQLITE_CONFIG_SMALL_MALLOC, 1);
  // Safe here, where no other thread can be in malloc yet.
  (void)mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);  // NOLINT(concurrency-mt-unsafe)
}

void return_free_memory() {
  (void)malloc_trim(0);
}

}  // namespace korvane::db
