#include "commands/device_templates/template_store.hpp"

#include <cstdint>
#include <string_view>
#include <utility>

#include "commands/device_templates/template_rows.hpp"
#include "db/db_error.hpp"
#include "db/run_statement.hpp"
#include "json/record.hpp"
#include "util/new_id.hpp"

namespace korvane::device_templates {
namespace {

constexpr std::string_view kFetch =
    "SELECT id, manufacturer, model, description, category, protocol, default_baud, default_parity, "
    "default_slave_id, registers, tags, source, version FROM device_templates WHERE id = ?1";

constexpr std::string_view kStore =
    "INSERT OR REPLACE INTO device_templates (id, manufacturer, model, description, category, protocol, "
    "default_baud, default_parity, default_slave_id, registers, tags, source, version) "
    "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,'user',?12)";

}  // namespace

Result<DeviceTemplate> fetch_template(db::DbStateLock& db_state, const std::string& id) {
  auto state = db_state.lock();
  auto statement = state->db.prepare(kFetch);
  if (!statement) return Err(db::db_error(statement.error()));
  auto read = template_from_row(*statement, id);
  if (!read) return Err("Template not found: " + read.error());
  return read;
}

Result<std::string> store_user_template(db::DbStateLock& db_state, DeviceTemplate device_template) {
  std::string id = device_template.id.empty() ? new_id() : std::move(device_template.id);
  // Writing these texts cannot fail, so there is no "JSON error" to give.
  std::string registers = template_registers_to_json(device_template.registers);
  std::string tags = json::to_compact_text(device_template.tags);
  auto state = db_state.lock();
  const DeviceTemplate& t = device_template;
  auto stored = db::run_statement(state->db, kStore, id, t.manufacturer, t.model, t.description, t.category,
                                  t.protocol, static_cast<std::int64_t>(t.default_baud), t.default_parity,
                                  static_cast<std::int64_t>(t.default_slave_id), registers, tags, t.version);
  if (!stored) return Err(db::db_error(stored.error()));
  return id;
}

}  // namespace korvane::device_templates
