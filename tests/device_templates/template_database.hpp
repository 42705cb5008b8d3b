#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "temp_dir.hpp"
#include "util/result.hpp"

namespace korvane::device_templates::testing {

// One row of `device_templates`, every column read with the type the schema gives it.
struct StoredTemplate {
  std::string id;
  std::string manufacturer;
  std::string model;
  std::string description;
  std::string category;
  std::string protocol;
  std::int64_t default_baud = 0;
  std::string default_parity;
  std::int64_t default_slave_id = 0;
  std::string registers;
  std::string tags;
  std::string source;
  std::string version;

  friend bool operator==(const StoredTemplate&, const StoredTemplate&) = default;
};

// A database file of its own in a temporary folder, opened the way the program opens its file.
class TemplateDatabaseFile {
 public:
  // Opens (creating on the first call) without any table.
  Result<db::Database> open_bare() const;
  // Opens and makes sure the templates table is there, as start-up does before seeding.
  Result<db::Database> open() const;

 private:
  korvane::testing::TempDir folder_;
};

// Every row in insertion order; a row that does not read fails the calling test.
std::vector<StoredTemplate> stored_templates(db::Database& db);

// Runs one statement that returns no rows and fails the calling test if it does not run.
void run_sql(db::Database& db, const std::string& sql);

}  // namespace korvane::device_templates::testing
