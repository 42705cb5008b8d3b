#pragma once

#include <string>
#include <string_view>

namespace korvane::device_templates {

// The text in lower case by Unicode's default full mapping: capital sigma at the end of a word becomes the
// final form, capital I with dot above becomes i and a combining dot. Bytes that are not UTF-8 stay as they
// are.
std::string unicode_lowercase(std::string_view text);

// The LIKE pattern of a library search: the lowered text between two percent signs. Nothing is escaped, so a
// percent sign or an underscore in the search stays a wildcard.
std::string search_pattern(std::string_view search);

}  // namespace korvane::device_templates
