// Feeds arbitrary bytes to the text readers.
//
// Checks: the generic syntax check accepts exactly what nlohmann/json accepts (except for its two
// leniencies: a leading byte-order mark, and a NUL byte read as the end of the text); every record that
// reads from the text is well-formed JSON and also reads, equal, from nlohmann's parse of it and from both
// of our written forms; our writer's text of any accepted value parses back to the same value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/device_templates/device_template.hpp"
#include "commands/logging/register_config.hpp"
#include "commands/templates/connection_profile.hpp"
#include "json/record.hpp"
#include "json/text_parser.hpp"
#include "json/writer.hpp"

namespace {

using korvane::json::Json;

void require(bool condition) {
  if (!condition) std::abort();
}

// Syntax alone: a record reader skips unknown members without asking whether their numbers fit a double.
bool well_formed(std::string_view text) {
  korvane::json::TextParser parser(text);
  return parser.skip_value().ok() && parser.end().ok();
}

// A record that reads from the text must read the same from every other form of it.
template <typename T>
void check_record(std::string_view text, const Json* parsed) {
  auto from_text = korvane::json::parse_text<T>(text);
  if (!from_text) return;
  require(well_formed(text));
  auto compact = korvane::json::parse_text<T>(korvane::json::to_compact_text(*from_text));
  require(compact.ok() && *compact == *from_text);
  auto pretty = korvane::json::parse_text<T>(korvane::json::to_pretty_text(*from_text));
  require(pretty.ok() && *pretty == *from_text);
  require(korvane::json::to_json_value(*from_text) ==
          Json::parse(korvane::json::to_compact_text(*from_text)));
  if (parsed != nullptr) {
    auto from_value = korvane::json::read_value<T>(*parsed);
    require(from_value.ok() && *from_value == *from_text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool ours = korvane::json::check_json_text(text).ok();
  const bool comparable = text.find('\0') == std::string_view::npos && !text.starts_with("\xEF\xBB\xBF");
  Json parsed;
  const bool theirs = comparable && Json::accept(text);
  if (comparable) require(ours == theirs);
  if (theirs) {
    parsed = Json::parse(text);
    const auto compact = korvane::json::to_compact_text(parsed);
    require(korvane::json::check_json_text(compact).ok());
    require(Json::parse(compact) == parsed);
    require(Json::parse(korvane::json::to_pretty_text(parsed)) == parsed);
  }
  const Json* value = theirs ? &parsed : nullptr;
  check_record<korvane::device_templates::DeviceTemplate>(text, value);
  check_record<std::vector<korvane::device_templates::TemplateRegister>>(text, value);
  check_record<korvane::templates::ConnectionProfile>(text, value);
  check_record<std::vector<korvane::logging::RegisterConfig>>(text, value);
  return 0;
}
