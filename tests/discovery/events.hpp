#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "backend.hpp"

namespace korvane::testing {

// The payloads of the events of that name, in emission order.
inline std::vector<Json> payloads_of(const std::vector<Event>& events, const std::string& name) {
  std::vector<Json> payloads;
  for (const auto& event : events) {
    if (event.name == name) payloads.push_back(event.payload);
  }
  return payloads;
}

// The payload without its measured response time, which tests check on its own.
inline Json without_response_time(Json payload) {
  payload.erase("response_time_ms");
  return payload;
}

}  // namespace korvane::testing
