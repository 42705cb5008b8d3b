#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "db/database.hpp"

namespace korvane::db {

// Binds the key as ?1 of a single-row query and steps to its first row; no row at all is kNoRows.
inline Status<> step_to_first_row(Statement& statement, std::string_view key) {
  auto bound = statement.bind(1, key);
  if (!bound) return bound;
  auto row = statement.step();
  if (!row) return Err(row.take_error());
  if (!*row) return Err(std::string(kNoRows));
  return ok();
}

// Hands the record of every row that reads to `take`, in row order: a row that does not read is left out and
// a failed step ends the rows, neither of them reported, so a busy or damaged database gives fewer rows
// rather than an error.
template <typename ReadRow, typename Take>
void for_each_readable_row(Statement& statement, ReadRow read_row, Take take) {
  while (true) {
    auto row = statement.step();
    if (!row || !*row) break;
    auto record = read_row(std::as_const(statement));
    if (record) take(std::move(*record));
  }
}

// The records of every row that reads, as for_each_readable_row gives them.
template <typename ReadRow>
auto collect_readable_rows(Statement& statement, ReadRow read_row) {
  using Record = std::decay_t<decltype(read_row(std::as_const(statement)).value())>;
  std::vector<Record> records;
  for_each_readable_row(statement, read_row, [&](Record record) { records.push_back(std::move(record)); });
  return records;
}

// Reads columns into fields one after the other; after the first failure nothing more is read and that
// failure is the outcome.
class ColumnReader {
 public:
  explicit ColumnReader(const Statement& row) : row_(row) {}

  void text(int column, std::string& field) { take(row_.text(column), field); }
  // Valid until the statement steps on.
  void text(int column, std::string_view& field) { take(row_.text_view(column), field); }
  void text(int column, std::optional<std::string>& field) { take(row_.optional_text(column), field); }

  // Integers keep the low bits of their signed 64-bit value, unchecked.
  template <typename Narrow>
  void integer(int column, Narrow& field) {
    std::int64_t value = 0;
    take(row_.integer(column), value);
    field = static_cast<Narrow>(value);
  }
  template <typename Narrow>
  void integer(int column, std::optional<Narrow>& field) {
    std::optional<std::int64_t> value;
    take(row_.optional_integer(column), value);
    if (value) field = static_cast<Narrow>(*value);
  }

  Status<> outcome() { return std::move(outcome_); }

 private:
  template <typename Value, typename Field>
  void take(Result<Value> value, Field& field) {
    if (!outcome_) return;
    if (value) {
      field = std::move(*value);
    } else {
      outcome_ = Err(value.take_error());
    }
  }

  const Statement& row_;
  Status<> outcome_ = ok();
};

}  // namespace korvane::db
