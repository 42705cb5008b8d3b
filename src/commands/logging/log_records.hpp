#pragma once

// The records of the logging tables and the live event, with their JSON forms: every field in declaration
// order, a value that is not finite as null.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "json/record.hpp"

namespace korvane::logging {

// One logging session as listed.
struct LogSession {
  std::string id;
  std::string name;
  std::int64_t start_time = 0;
  std::optional<std::int64_t> end_time;  // none until the session's task has ended
  std::uint32_t record_count = 0;        // the session's stored values at the moment of the query
  std::string connection_info;

  friend bool operator==(const LogSession&, const LogSession&) = default;
};

// One stored value as queried or exported.
struct LogDataPoint {
  std::int64_t timestamp = 0;
  std::uint16_t address = 0;
  std::uint8_t fc = 0;
  std::uint16_t raw_value = 0;
  double interpreted_value = 0.0;
  std::string label;

  friend bool operator==(const LogDataPoint&, const LogDataPoint&) = default;
};

// The payload of log_data_point: one value as read, before it is stored. Its fields are in the byte order of
// their keys.
struct LogDataPointEvent {
  std::uint16_t address = 0;
  double interpreted_value = 0.0;
  std::string label;
  std::uint16_t raw_value = 0;
  std::uint32_t record_count = 0;  // the values this task has handled so far, failed inserts included
  std::string session_id;
  std::int64_t timestamp = 0;
};

constexpr auto json_shape(std::type_identity<LogSession>) {
  return json::shape("LogSession", json::field("id", &LogSession::id), json::field("name", &LogSession::name),
                     json::field("start_time", &LogSession::start_time),
                     json::field("end_time", &LogSession::end_time),
                     json::field("record_count", &LogSession::record_count),
                     json::field("connection_info", &LogSession::connection_info));
}

constexpr auto json_shape(std::type_identity<LogDataPoint>) {
  return json::shape("LogDataPoint", json::field("timestamp", &LogDataPoint::timestamp),
                     json::field("address", &LogDataPoint::address), json::field("fc", &LogDataPoint::fc),
                     json::field("raw_value", &LogDataPoint::raw_value),
                     json::field("interpreted_value", &LogDataPoint::interpreted_value),
                     json::field("label", &LogDataPoint::label));
}

constexpr auto json_shape(std::type_identity<LogDataPointEvent>) {
  return json::shape("LogDataPointEvent", json::field("address", &LogDataPointEvent::address),
                     json::field("interpreted_value", &LogDataPointEvent::interpreted_value),
                     json::field("label", &LogDataPointEvent::label),
                     json::field("raw_value", &LogDataPointEvent::raw_value),
                     json::field("record_count", &LogDataPointEvent::record_count),
                     json::field("session_id", &LogDataPointEvent::session_id),
                     json::field("timestamp", &LogDataPointEvent::timestamp));
}

}  // namespace korvane::logging
