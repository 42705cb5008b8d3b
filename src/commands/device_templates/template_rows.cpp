#include "commands/device_templates/template_rows.hpp"

#include <cstdint>
#include <utility>

#include "db/rows.hpp"
#include "json/array_length.hpp"
#include "json/record.hpp"

namespace korvane::device_templates {
namespace {

std::vector<std::string> tags_from_text(std::string_view text) {
  auto tags = json::parse_text<std::vector<std::string>>(text);
  if (!tags) return {};
  return std::move(*tags);
}

std::vector<TemplateRegister> registers_from_text(std::string_view text) {
  auto registers = parse_template_registers_json(text);
  if (!registers) return {};
  return std::move(*registers);
}

}  // namespace

Result<TemplateSummary> template_summary_from_row(const db::Statement& row) {
  TemplateSummary summary;
  db::ColumnReader read(row);
  std::string_view registers;
  std::string_view tags;
  read.text(5, registers);
  read.text(6, tags);
  summary.register_count = json::array_length(registers);
  summary.tags = tags_from_text(tags);
  read.text(0, summary.id);
  read.text(1, summary.manufacturer);
  read.text(2, summary.model);
  read.text(3, summary.description);
  read.text(4, summary.category);
  read.text(7, summary.source);
  auto outcome = read.outcome();
  if (!outcome) return Err(outcome.take_error());
  return summary;
}

std::vector<TemplateSummary> read_template_summaries(db::Statement& statement) {
  return db::collect_readable_rows(statement, template_summary_from_row);
}

Result<DeviceTemplate> template_from_row(db::Statement& statement, std::string_view id) {
  auto first = db::step_to_first_row(statement, id);
  if (!first) return Err(first.take_error());
  DeviceTemplate t;
  db::ColumnReader read(statement);
  std::string_view registers;
  std::string_view tags;
  read.text(9, registers);
  read.text(10, tags);
  t.registers = registers_from_text(registers);
  t.tags = tags_from_text(tags);
  read.text(0, t.id);
  read.text(1, t.manufacturer);
  read.text(2, t.model);
  read.text(3, t.description);
  read.text(4, t.category);
  read.text(5, t.protocol);
  read.integer(6, t.default_baud);
  read.text(7, t.default_parity);
  read.integer(8, t.default_slave_id);
  read.text(11, t.source);
  read.text(12, t.version);
  auto outcome = read.outcome();
  if (!outcome) return Err(outcome.take_error());
  return t;
}

Result<std::string> fetch_template_source(db::Statement& statement, std::string_view id) {
  auto first = db::step_to_first_row(statement, id);
  if (!first) return Err(first.take_error());
  return statement.text(0);
}

}  // namespace korvane::device_templates
