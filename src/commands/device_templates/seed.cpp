#include "commands/device_templates/seed.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/device_templates/builtin_catalogue.hpp"
#include "commands/device_templates/device_template.hpp"
#include "json/record_writer.hpp"

namespace korvane::device_templates {
namespace {

constexpr std::string_view kCountBuiltinRows =
    "SELECT COUNT(*) FROM device_templates WHERE source = 'builtin'";

constexpr std::string_view kInsertTemplate =
    "INSERT OR REPLACE INTO device_templates (id, manufacturer, model, description, category, protocol, "
    "default_baud, default_parity, default_slave_id, registers, tags, source, version) "
    "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13)";

// A count that cannot be taken counts as no rows: the inserts then decide whether the database is usable.
std::int64_t count_builtin_rows(db::Database& db) {
  auto statement = db.prepare(kCountBuiltinRows);
  if (!statement) return 0;
  auto row = statement->step();
  if (!row || !*row) return 0;
  auto count = statement->integer(0);
  return count ? *count : 0;
}

Status<> store_template(db::Database& db, const DeviceTemplate& entry) {
  auto statement = db.prepare(kInsertTemplate);
  if (!statement) return Err(statement.take_error());
  // Writing these texts cannot fail, so no column ever falls back to the empty text.
  const std::string registers = template_registers_to_json(entry.registers);
  const std::string tags = json::to_compact_text(entry.tags);
  const Status<> binds[] = {statement->bind(1, entry.id),
                            statement->bind(2, entry.manufacturer),
                            statement->bind(3, entry.model),
                            statement->bind(4, entry.description),
                            statement->bind(5, entry.category),
                            statement->bind(6, entry.protocol),
                            statement->bind(7, static_cast<std::int64_t>(entry.default_baud)),
                            statement->bind(8, entry.default_parity),
                            statement->bind(9, static_cast<std::int64_t>(entry.default_slave_id)),
                            statement->bind(10, registers),
                            statement->bind(11, tags),
                            statement->bind(12, entry.source),
                            statement->bind(13, entry.version)};
  for (const auto& bound : binds) {
    if (!bound) return bound;
  }
  return statement->run();
}

}  // namespace

Status<> seed_builtin_templates(db::Database& db) {
  if (count_builtin_rows(db) > 0) return ok();
  for (const auto& entry : builtin_templates()) {
    auto stored = store_template(db, entry);
    if (!stored) return Err("Seed error: " + stored.error());
  }
  return ok();
}

}  // namespace korvane::device_templates
