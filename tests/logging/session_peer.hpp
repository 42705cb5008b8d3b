#pragma once

// A backend with one open TCP link to an in-process libmodbus peer, and the steps that logging tests share:
// starting sessions, following their events and rows, and ending every session before the backend goes.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend.hpp"
#include "libmodbus_peer.hpp"

namespace korvane::testing {

Json register_config(std::uint16_t address, std::uint8_t function_code, const std::string& data_type,
                     const std::string& label);

class SessionPeer : public ::testing::Test {
 protected:
  void SetUp() override;
  // Stops every session this test started and waits until each task has written its end time.
  void TearDown() override;

  Json call_ok(const std::string& command, Json args = Json::object());
  std::string connect_tcp();
  std::string start(const std::vector<Json>& registers, std::uint32_t interval_ms,
                    const std::string& name = "Session");
  std::string start_on(const std::string& connection_id, const std::vector<Json>& registers,
                       std::uint32_t interval_ms, const std::string& name = "Session");
  void stop(const std::string& session_id);

  // The listed session, or null when it is not listed.
  Json session(const std::string& session_id);
  // Waits for the session's end time; none when it is not written within the limit.
  std::optional<std::int64_t> wait_for_end_time(const std::string& session_id,
                                                std::chrono::milliseconds limit = std::chrono::seconds(15));
  std::vector<Json> events_of(const std::string& session_id) const;
  bool wait_for_events_of(const std::string& session_id, std::size_t count,
                          std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  Json stored_values(const std::string& session_id);

  std::unique_ptr<test_peers::LibmodbusPeer> peer;
  Backend backend;
  std::string connection_id;

 private:
  std::vector<std::string> started_;
};

}  // namespace korvane::testing
