#include "commands/discovery/progress.hpp"

#include <charconv>
#include <cmath>

namespace korvane::discovery {

float progress_percent(std::uint32_t done, std::uint32_t total) {
  return static_cast<float>(done) / static_cast<float>(total) * 100.0F;
}

Json single_precision_json(float value) {
  if (!std::isfinite(value)) return nullptr;
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  double widened = value;
  std::from_chars(digits, written.ptr, widened);
  return widened;
}

Json discovery_progress(std::uint32_t scanned, std::uint32_t total) {
  Json payload = Json::object();
  payload["scanned"] = scanned;
  payload["total"] = total;
  payload["percent"] = single_precision_json(progress_percent(scanned, total));
  return payload;
}

}  // namespace korvane::discovery
