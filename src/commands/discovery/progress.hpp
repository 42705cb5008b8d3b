#pragma once

#include <cstdint>

#include "json/value.hpp"

namespace korvane::discovery {

using json::Json;

// A progress percentage as a single-precision number: done divided by total, then multiplied by 100.
float progress_percent(std::uint32_t done, std::uint32_t total);

// The JSON form of a single-precision value: the double that has the float's own shortest digits, so
// that 1/3 of 100 is written 33.333332 and not with the digits of its widening to double.
Json single_precision_json(float value);

// `DiscoveryProgress`, the payload of `discovery_progress` for both discoveries.
Json discovery_progress(std::uint32_t scanned, std::uint32_t total);

}  // namespace korvane::discovery
