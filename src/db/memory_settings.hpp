#pragma once

namespace korvane::db {

// How SQLite takes memory, for the whole process: call it first thing in main, before any other thread runs
// and before the first connection is opened.
void configure_memory_use();

// Hands the heap's free memory back to the system, in every thread's arena; for after a large read whose
// pages have been let go.
void return_free_memory();

}  // namespace korvane::db
