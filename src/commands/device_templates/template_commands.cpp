#include "commands/device_templates/template_commands.hpp"

#include <string_view>
#include <utility>

#include "commands/device_templates/search_text.hpp"
#include "commands/device_templates/template_rows.hpp"
#include "commands/device_templates/template_store.hpp"
#include "db/db_error.hpp"
#include "db/run_statement.hpp"
#include "util/new_id.hpp"

namespace korvane::device_templates {
namespace {

constexpr std::string_view kListStart =
    "SELECT id, manufacturer, model, description, category, registers, tags, source FROM device_templates "
    "WHERE 1=1";
constexpr std::string_view kCategoryFilter = " AND category = ?";
constexpr std::string_view kSearchFilter =
    " AND (LOWER(manufacturer) LIKE ? OR LOWER(model) LIKE ? OR LOWER(description) LIKE ? OR LOWER(tags) "
    "LIKE ?)";
constexpr std::string_view kListOrder = " ORDER BY manufacturer, model";

constexpr std::string_view kSource = "SELECT source FROM device_templates WHERE id = ?1";
constexpr std::string_view kDelete = "DELETE FROM device_templates WHERE id = ?1";

}  // namespace

Result<std::vector<TemplateSummary>> list_templates(std::optional<std::string> search,
                                                    std::optional<std::string> category,
                                                    db::DbStateLock& db_state) {
  auto state = db_state.lock();
  std::string sql(kListStart);
  std::vector<std::string> parameters;
  if (category && !category->empty() && *category != "all") {
    sql += kCategoryFilter;
    parameters.push_back(std::move(*category));
  }
  if (search && !search->empty()) {
    sql += kSearchFilter;
    parameters.insert(parameters.end(), 4, search_pattern(*search));
  }
  sql += kListOrder;
  auto statement = state->db.prepare(sql);
  if (!statement) return Err(db::db_error(statement.error()));
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    auto bound = statement->bind(static_cast<int>(i + 1), std::string_view(parameters[i]));
    if (!bound) return Err(db::db_error(bound.error()));
  }
  return read_template_summaries(*statement);
}

Result<DeviceTemplate> load_template(const std::string& id, db::DbStateLock& db_state) {
  return fetch_template(db_state, id);
}

Result<std::string> save_user_template(DeviceTemplate device_template, db::DbStateLock& db_state) {
  return store_user_template(db_state, std::move(device_template));
}

Status<> delete_user_template(const std::string& id, db::DbStateLock& db_state) {
  // The check and the deletion run under one hold, so no save of the same id can come between them.
  auto state = db_state.lock();
  auto source = [&]() -> Result<std::string> {
    auto lookup = state->db.prepare(kSource);
    if (!lookup) return Err(lookup.take_error());
    return fetch_template_source(*lookup, id);
  }();
  if (!source) return Err("Not found: " + source.error());
  if (*source == "builtin") return Err("Cannot delete built-in templates");
  auto deleted = db::run_statement(state->db, kDelete, id);
  if (!deleted) return Err(db::db_error(deleted.error()));
  return ok();
}

Result<std::string> import_template(const std::string& json, db::DbStateLock& db_state) {
  auto read = parse_template_json(json);
  if (!read) return Err("Invalid JSON: " + read.error());
  read->id = new_id();
  read->source = "user";
  return store_user_template(db_state, std::move(*read));
}

Result<std::string> export_template(const std::string& id, db::DbStateLock& db_state) {
  auto fetched = fetch_template(db_state, id);
  if (!fetched) return Err(fetched.take_error());
  return template_to_pretty_json(*fetched);
}

}  // namespace korvane::device_templates
