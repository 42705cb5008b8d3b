#pragma once

// Rows written straight into the backend's database, for tests of the read side.

#include <cstdint>
#include <optional>
#include <string>

#include "backend.hpp"

namespace korvane::testing {

void insert_session(Backend& backend, const std::string& id, const std::string& name, std::int64_t start_time,
                    std::optional<std::int64_t> end_time = std::nullopt,
                    const std::string& connection_info = "TCP 127.0.0.1:502");

void insert_value(Backend& backend, const std::string& session_id, std::int64_t timestamp,
                  std::int64_t address = 0, double interpreted_value = 1.0, const std::string& label = "V");

// A long session of `rows` values (time stamps 1, 2, ...) in one statement, with none of its pages left in
// the page cache afterwards.
void insert_long_session(Backend& backend, const std::string& session_id, std::int64_t rows);

// Runs SQL of the test's own, for rows the commands would never write; fails the test when it fails.
void execute_sql(Backend& backend, const std::string& sql);

}  // namespace korvane::testing
