#include "commands/device_templates/device_template.hpp"

namespace korvane::device_templates {

std::string template_to_json(const DeviceTemplate& device_template) {
  return json::to_compact_text(device_template);
}

std::string template_to_pretty_json(const DeviceTemplate& device_template) {
  return json::to_pretty_text(device_template);
}

std::string template_summary_to_json(const TemplateSummary& summary) {
  return json::to_compact_text(summary);
}

std::string template_registers_to_json(const std::vector<TemplateRegister>& registers) {
  return json::to_compact_text(registers);
}

Result<DeviceTemplate> template_from_json_value(const json::Json& value) {
  return json::read_record<DeviceTemplate>(value);
}

Result<DeviceTemplate> parse_template_json(std::string_view text) {
  return json::parse_text<DeviceTemplate>(text);
}

Result<std::vector<TemplateRegister>> parse_template_registers_json(std::string_view text) {
  return json::parse_text<std::vector<TemplateRegister>>(text);
}

}  // namespace korvane::device_templates
