#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "db/database.hpp"
#include "util/result.hpp"

namespace korvane::db {

// Prepares a statement that returns no rows, binds the parameters to ?1, ?2, ... in order and runs it.
template <typename... Params>
Status<> run_statement(Database& db, std::string_view sql, const Params&... params) {
  auto statement = db.prepare(sql);
  if (!statement) return Err(statement.take_error());
  int index = 0;
  std::optional<std::string> failure;
  [[maybe_unused]] auto bind_next = [&](const auto& param) {
    if (failure) return;
    auto bound = statement->bind(++index, param);
    if (!bound) failure = bound.take_error();
  };
  (bind_next(params), ...);
  if (failure) return Err(std::move(*failure));
  return statement->run();
}

}  // namespace korvane::db
