#pragma once

#include <nlohmann/json.hpp>

namespace korvane::json {

// A parsed JSON value: command arguments, command results and event payloads. Its objects keep their
// members in the order they were added, so a record built field by field is written in field order.
using Json = nlohmann::ordered_json;

}  // namespace korvane::json
