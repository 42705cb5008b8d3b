#include "commands/templates/connection_profile.hpp"

namespace korvane::templates {

std::string profile_to_json(const ConnectionProfile& profile) {
  return json::to_compact_text(profile);
}

std::string profile_to_pretty_json(const ConnectionProfile& profile) {
  return json::to_pretty_text(profile);
}

Result<ConnectionProfile> profile_from_json_value(const json::Json& value) {
  return json::read_record<ConnectionProfile>(value);
}

Result<ConnectionProfile> parse_profile_json(std::string_view text) {
  return json::parse_text<ConnectionProfile>(text);
}

}  // namespace korvane::templates
