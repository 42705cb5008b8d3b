/*
 * Drives the backend through its commands on behalf of logging tests: it connects to an in-process
 * peer, starts and stops sessions, and reads back the session list, events and stored values. A
 * session whose start returns an id is remembered, so that teardown can stop it and wait for its
 * end. The waits poll against a deadline and report a timeout in their return value, so the
 * calling test has to check it.
 */
#include "session_peer.hpp"

#include <thread>

namespace korvane::testing {

Json register_config(std::uint16_t address, std::uint8_t function_code, const std::string& data_type,
                     const std::string& label) {
  return {{"address", address}, {"function_code", function_code}, {"data_type", data_type}, {"label", label}};
}

// The peer has to be up before connect_tcp asks it for its port. ASSERT_TRUE returns from here on
// failure, so a peer that did not start is never dereferenced.
void SessionPeer::SetUp() {
  auto started = test_peers::LibmodbusPeer::tcp();
  ASSERT_TRUE(started.ok()) << started.error();
  peer = std::move(*started);
  connection_id = connect_tcp();
}

void SessionPeer::TearDown() {
  // A session the test has already stopped is stopped once more here, so these tests rely on
  // stop_logging answering null for an ended session too.
  for (const auto& id : started_) {
    stop(id);
    EXPECT_TRUE(wait_for_end_time(id).has_value()) << "session " << id << " did not end";
  }
}

Json SessionPeer::call_ok(const std::string& command, Json args) {
  auto result = backend.call(command, std::move(args));
  // ASSERT_TRUE cannot be used in a function that returns a value. A failed command is recorded
  // and gives a null Json, which start_on checks for.
  EXPECT_TRUE(result.ok()) << command << ": " << (result.ok() ? "" : result.error());
  return result.ok() ? result.value() : Json();
}

std::string SessionPeer::connect_tcp() {
  return call_ok("connect_tcp", {{"ip", "127.0.0.1"}, {"port", peer->port()}, {"slaveId", 1}})
      .get<std::string>();
}

std::string SessionPeer::start(const std::vector<Json>& registers, std::uint32_t interval_ms,
                               const std::string& name) {
  return start_on(connection_id, registers, interval_ms, name);
}

std::string SessionPeer::start_on(const std::string& connection, const std::vector<Json>& registers,
                                  std::uint32_t interval_ms, const std::string& name) {
  auto id = call_ok("start_logging", {{"connectionId", connection},
                                      {"registers", Json(registers)},
                                      {"intervalMs", interval_ms},
                                      {"sessionName", name}});
  // A failed start gives an empty id and is not remembered, so teardown does not try to stop it.
  if (!id.is_string()) return "";
  started_.push_back(id.get<std::string>());
  return started_.back();
}

void SessionPeer::stop(const std::string& session_id) {
  EXPECT_EQ(call_ok("stop_logging", {{"sessionId", session_id}}), nullptr);
}

Json SessionPeer::session(const std::string& session_id) {
  for (const auto& listed : call_ok("list_log_sessions")) {
    if (listed.at("id") == session_id) return listed;
  }
  return nullptr;
}

std::optional<std::int64_t> SessionPeer::wait_for_end_time(const std::string& session_id,
                                                           std::chrono::milliseconds limit) {
  // The deadline is checked before each look at the list, so a limit of zero gives nullopt without
  // looking.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    auto listed = session(session_id);
    if (listed.is_object() && !listed.at("end_time").is_null())
      return listed.at("end_time").get<std::int64_t>();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

std::vector<Json> SessionPeer::events_of(const std::string& session_id) const {
  std::vector<Json> payloads;
  for (const auto& event : backend.events()) {
    if (event.name == "log_data_point" && event.payload.at("session_id") == session_id) {
      payloads.push_back(event.payload);
    }
  }
  return payloads;
}

bool SessionPeer::wait_for_events_of(const std::string& session_id, std::size_t count,
                                     std::chrono::milliseconds limit) const {
  // Here the events are counted before the clock is read, so a count already reached gives true
  // even with a limit of zero.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (events_of(session_id).size() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

Json SessionPeer::stored_values(const std::string& session_id) {
  return call_ok("get_log_data", {{"sessionId", session_id}});
}

}  // namespace korvane::testing
