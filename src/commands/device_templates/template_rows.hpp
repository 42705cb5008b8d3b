#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/device_templates/device_template.hpp"
#include "db/database.hpp"
#include "util/result.hpp"

namespace korvane::device_templates {

// Columns id, manufacturer, model, description, category, registers, tags, source. The JSON columns never
// fail the row: registers that are not one JSON array count 0, tags that are not an array of texts are none.
Result<TemplateSummary> template_summary_from_row(const db::Statement& row);

// Every row of a running list statement that reads, in statement order; never an error.
std::vector<TemplateSummary> read_template_summaries(db::Statement& statement);

// Binds the id as ?1 of the one-template statement (the 13 columns in table order) and reads its first row:
// registers that do not read as complete registers are none. No row is db::kNoRows.
Result<DeviceTemplate> template_from_row(db::Statement& statement, std::string_view id);

// Binds the id as ?1 of "SELECT source ..." and gives the source of its first row.
Result<std::string> fetch_template_source(db::Statement& statement, std::string_view id);

}  // namespace korvane::device_templates
