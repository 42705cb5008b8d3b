#pragma once

#include <string_view>
#include <utility>

#include "db/database.hpp"
#include "util/result.hpp"

namespace korvane::logging {

// Prepares a statement that returns no rows, binds the parameters to ?1, ?2, ... in order and runs it.
template <typename... Params>
Status<> run_statement(db::Database& db, std::string_view sql, const Params&... params) {
  auto statement = db.prepare(sql);
  if (!statement) return Err(statement.take_error());
  int index = 0;
  Status<> bound = ok();
  ((bound = bound ? statement->bind(++index, params) : std::move(bound)), ...);
  if (!bound) return bound;
  return statement->run();
}

}  // namespace korvane::logging
