#pragma once

#include <gtest/gtest.h>

#include <string>

#include "backend.hpp"
#include "db/database.hpp"

namespace korvane::templates::testing {

using korvane::testing::Json;

// The whole backend on a database file of its own, and a second connection to that file through which
// tests store rows that only another program could write.
class LibraryTest : public ::testing::Test {
 public:
  LibraryTest();

  // The command's value; a failure fails the calling test.
  Json ok(const std::string& command, const Json& args = Json::object());
  // The command's error text; a success fails the calling test.
  std::string error(const std::string& command, const Json& args = Json::object());
  // Runs statements on the side connection; a failure fails the calling test.
  void sql(const std::string& statements);

  korvane::testing::Backend backend;
  db::Database side;
};

}  // namespace korvane::templates::testing
