#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/device_templates/device_template.hpp"
#include "db/db_state.hpp"
#include "util/result.hpp"

namespace korvane::device_templates {

// The library list, by manufacturer and model. An empty category or "all" filters nothing, nor does an
// empty search; the search is matched, lowered, inside manufacturer, model, description and the tags text.
Result<std::vector<TemplateSummary>> list_templates(std::optional<std::string> search,
                                                    std::optional<std::string> category,
                                                    db::DbStateLock& db_state);

Result<DeviceTemplate> load_template(const std::string& id, db::DbStateLock& db_state);

Result<std::string> save_user_template(DeviceTemplate device_template, db::DbStateLock& db_state);

// Refuses a built-in row ("Cannot delete built-in templates"); an id without a row is "Not found: {}".
Status<> delete_user_template(const std::string& id, db::DbStateLock& db_state);

// Stores the template of the text as a new user template under a fresh id; gives that id.
Result<std::string> import_template(const std::string& json, db::DbStateLock& db_state);

// The stored template as pretty JSON text.
Result<std::string> export_template(const std::string& id, db::DbStateLock& db_state);

}  // namespace korvane::device_templates
