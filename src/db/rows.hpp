#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "db/database.hpp"

namespace korvane::db {

// Steps a single-row query to its first row; no row at all is kNoRows.
inline Status<> step_to_first_row(Statement& statement) {
  auto row = statement.step();
  if (!row) return Err(row.take_error());
  if (!*row) return Err(std::string(kNoRows));
  return ok();
}

// Gathers the records of every row that reads: a row that does not is left out and a failed step ends the
// rows, neither of them reported, so a busy or damaged database gives a shorter list rather than an error.
template <typename ReadRow>
auto collect_readable_rows(Statement& statement, ReadRow read_row) {
  using Record = std::decay_t<decltype(read_row(std::as_const(statement)).value())>;
  std::vector<Record> records;
  while (true) {
    auto row = statement.step();
    if (!row || !*row) break;
    auto record = read_row(std::as_const(statement));
    if (record) records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace korvane::db
