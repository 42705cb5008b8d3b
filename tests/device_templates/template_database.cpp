#include "template_database.hpp"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>

#include "app/lib.hpp"

namespace korvane::device_templates::testing {
namespace {

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
constexpr std::chrono::milliseconds kBusyTimeout{5000};

constexpr std::string_view kSelectAll =
    "SELECT id, manufacturer, model, description, category, protocol, default_baud, default_parity, "
    "default_slave_id, registers, tags, source, version FROM device_templates ORDER BY rowid";

Status<> read_text(const db::Statement& row, int column, std::string& into) {
  auto text = row.text(column);
  if (!text) return Err(text.take_error());
  into = std::move(*text);
  return ok();
}

Status<> read_integer(const db::Statement& row, int column, std::int64_t& into) {
  auto number = row.integer(column);
  if (!number) return Err(number.take_error());
  into = *number;
  return ok();
}

Result<StoredTemplate> read_row(const db::Statement& row) {
  StoredTemplate stored;
  const Status<> reads[] = {read_text(row, 0, stored.id),
                            read_text(row, 1, stored.manufacturer),
                            read_text(row, 2, stored.model),
                            read_text(row, 3, stored.description),
                            read_text(row, 4, stored.category),
                            read_text(row, 5, stored.protocol),
                            read_integer(row, 6, stored.default_baud),
                            read_text(row, 7, stored.default_parity),
                            read_integer(row, 8, stored.default_slave_id),
                            read_text(row, 9, stored.registers),
                            read_text(row, 10, stored.tags),
                            read_text(row, 11, stored.source),
                            read_text(row, 12, stored.version)};
  for (const auto& read : reads) {
    if (!read) return Err(read.error());
  }
  return stored;
}

}  // namespace

Result<db::Database> TemplateDatabaseFile::open_bare() const {
  return db::Database::open(folder_.path() / "diagnostics.db", kOpenFlags, kBusyTimeout);
}

Result<db::Database> TemplateDatabaseFile::open() const {
  auto db = open_bare();
  if (!db) return db;
  auto table = app::init_templates_table(*db);
  if (!table) return Err(table.take_error());
  return db;
}

std::vector<StoredTemplate> stored_templates(db::Database& db) {
  std::vector<StoredTemplate> rows;
  auto statement = db.prepare(kSelectAll);
  if (!statement) {
    ADD_FAILURE() << statement.error();
    return rows;
  }
  while (true) {
    auto more = statement->step();
    if (!more) {
      ADD_FAILURE() << more.error();
      return rows;
    }
    if (!*more) return rows;
    auto row = read_row(*statement);
    if (!row) {
      ADD_FAILURE() << row.error();
      return rows;
    }
    rows.push_back(std::move(*row));
  }
}

void run_sql(db::Database& db, const std::string& sql) {
  auto done = db.execute_batch(sql);
  EXPECT_TRUE(done) << sql << ": " << done.error();
}

}  // namespace korvane::device_templates::testing
