#include "commands/logging/register_config.hpp"

namespace korvane::logging {

std::string register_configs_to_json(const std::vector<RegisterConfig>& registers) {
  return json::to_compact_text(registers);
}

Result<std::vector<RegisterConfig>> parse_register_configs_json(std::string_view text) {
  return json::parse_text<std::vector<RegisterConfig>>(text);
}

}  // namespace korvane::logging
