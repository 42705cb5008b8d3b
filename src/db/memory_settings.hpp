#pragma once

namespace korvane::db {

// How SQLite takes memory, for the whole process: call it first thing in main, before any other thread runs
// and before the first connection is opened.
void configure_memory_use();

}  // namespace korvane::db
