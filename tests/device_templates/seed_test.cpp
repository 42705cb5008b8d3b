#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/lib.hpp"
#include "commands/device_templates/seed.hpp"
#include "template_database.hpp"

namespace korvane::device_templates {
namespace {

using testing::stored_templates;
using testing::StoredTemplate;
using testing::TemplateDatabaseFile;

const std::vector<std::string> kCatalogueIds = {"eastron-sdm72d-m", "eastron-sdm630", "eastron-sdm120",
                                                "eastron-sdm230", "abb-b23-b24"};

std::vector<std::string> ids_of(const std::vector<StoredTemplate>& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows)
    ids.push_back(row.id);
  return ids;
}

const StoredTemplate* find_row(const std::vector<StoredTemplate>& rows, std::string_view id) {
  for (const auto& row : rows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

// The rows that seeding writes into a database of its own, to compare replaced rows with.
std::vector<StoredTemplate> freshly_seeded_rows() {
  TemplateDatabaseFile file;
  auto db = file.open();
  EXPECT_TRUE(db) << db.error();
  if (!db) return {};
  auto seeded = seed_builtin_templates(*db);
  EXPECT_TRUE(seeded) << seeded.error();
  return stored_templates(*db);
}

// Refuses every read of the `source` column, which is exactly what counting built-in rows needs.
int refuse_source_reads(void* refusals, int action, const char* table, const char* column, const char*,
                        const char*) {
  if (action == SQLITE_READ && table != nullptr && column != nullptr &&
      std::string_view(table) == "device_templates" && std::string_view(column) == "source") {
    ++*static_cast<int*>(refusals);
    return SQLITE_DENY;
  }
  return SQLITE_OK;
}

TEST(SeedBuiltinTemplates, StoresTheCatalogueOnceAndNeverAgainOnLaterStarts) {
  TemplateDatabaseFile file;
  {
    auto db = file.open();
    ASSERT_TRUE(db) << db.error();
    ASSERT_TRUE(seed_builtin_templates(*db));
    EXPECT_EQ(ids_of(stored_templates(*db)), kCatalogueIds);
  }
  auto db = file.open();
  ASSERT_TRUE(db) << db.error();
  testing::run_sql(*db, "UPDATE device_templates SET model = 'SDM630 v2' WHERE id = 'eastron-sdm630'");
  auto before = stored_templates(*db);
  auto seeded = seed_builtin_templates(*db);
  ASSERT_TRUE(seeded) << seeded.error();
  EXPECT_EQ(stored_templates(*db), before);
}

TEST(SeedBuiltinTemplates, OneBuiltinRowLeftIsEnoughToWriteNothing) {
  TemplateDatabaseFile file;
  auto db = file.open();
  ASSERT_TRUE(db) << db.error();
  ASSERT_TRUE(seed_builtin_templates(*db));
  testing::run_sql(*db, "DELETE FROM device_templates WHERE id <> 'eastron-sdm120'");
  ASSERT_TRUE(seed_builtin_templates(*db));
  EXPECT_EQ(ids_of(stored_templates(*db)), std::vector<std::string>{"eastron-sdm120"});
}

TEST(SeedBuiltinTemplates, UserRowsAloneDoNotStopSeedingAndUserRowsUnderBuiltinIdsAreReplaced) {
  TemplateDatabaseFile file;
  auto db = file.open();
  ASSERT_TRUE(db) << db.error();
  // "Builtin" differs from "builtin" in case, so it is a user's text and does not count.
  testing::run_sql(*db,
                   "INSERT INTO device_templates (id, manufacturer, model, source) VALUES "
                   "('eastron-sdm120', 'Me', 'My own SDM120', 'user'), "
                   "('my-meter', 'Me', 'Meter', 'user'), "
                   "('other-meter', 'Me', 'Other', 'Builtin')");
  auto before = stored_templates(*db);
  ASSERT_TRUE(seed_builtin_templates(*db));

  auto rows = stored_templates(*db);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(*find_row(rows, "my-meter"), *find_row(before, "my-meter"));
  EXPECT_EQ(*find_row(rows, "other-meter"), *find_row(before, "other-meter"));
  for (const auto& catalogue_row : freshly_seeded_rows()) {
    const auto* stored = find_row(rows, catalogue_row.id);
    ASSERT_NE(stored, nullptr) << catalogue_row.id;
    EXPECT_EQ(*stored, catalogue_row);
  }
}

TEST(SeedBuiltinTemplates, AFailingCountCountsAsNoneAndTheCatalogueOverwritesItsRows) {
  TemplateDatabaseFile file;
  auto db = file.open();
  ASSERT_TRUE(db) << db.error();
  ASSERT_TRUE(seed_builtin_templates(*db));
  testing::run_sql(*db, "UPDATE device_templates SET model = 'stale', registers = '[]'");

  int refusals = 0;
  sqlite3_set_authorizer(db->handle(), refuse_source_reads, &refusals);
  auto seeded = seed_builtin_templates(*db);
  sqlite3_set_authorizer(db->handle(), nullptr, nullptr);

  ASSERT_TRUE(seeded) << seeded.error();
  EXPECT_GT(refusals, 0) << "the count was meant to fail";
  EXPECT_EQ(stored_templates(*db), freshly_seeded_rows());
}

TEST(SeedBuiltinTemplates, ATableWithOtherColumnsGivesTheEnginesErrorInsideSeedError) {
  TemplateDatabaseFile file;
  auto db = file.open_bare();
  ASSERT_TRUE(db) << db.error();
  testing::run_sql(*db, "CREATE TABLE device_templates (id TEXT PRIMARY KEY, name TEXT)");
  ASSERT_TRUE(app::init_templates_table(*db));

  auto seeded = seed_builtin_templates(*db);
  ASSERT_FALSE(seeded);
  EXPECT_EQ(seeded.error(), "Seed error: table device_templates has no column named manufacturer");
}

TEST(SeedBuiltinTemplates, AnInsertFailingPartWayKeepsTheRowsBeforeItAndLaterStartsAddNothing) {
  TemplateDatabaseFile file;
  auto db = file.open();
  ASSERT_TRUE(db) << db.error();
  testing::run_sql(
      *db,
      "CREATE TRIGGER refuse_third BEFORE INSERT ON device_templates WHEN NEW.id = 'eastron-sdm120' "
      "BEGIN SELECT RAISE(ABORT, 'disk quota reached'); END");

  auto seeded = seed_builtin_templates(*db);
  ASSERT_FALSE(seeded);
  EXPECT_EQ(seeded.error(), "Seed error: disk quota reached");
  const std::vector<std::string> first_two = {"eastron-sdm72d-m", "eastron-sdm630"};
  EXPECT_EQ(ids_of(stored_templates(*db)), first_two);

  testing::run_sql(*db, "DROP TRIGGER refuse_third");
  ASSERT_TRUE(seed_builtin_templates(*db));
  EXPECT_EQ(ids_of(stored_templates(*db)), first_two);
}

}  // namespace
}  // namespace korvane::device_templates
