/*
 * Runs real logging sessions against a Modbus peer whose registers and answers the test controls,
 * and compares the emitted events, the stored rows and the session's entry in the list. The usual
 * path is to start a session, wait for a number of events, stop it and wait for its end time. The
 * end time marks that the task has finished, so exact counts are best taken after that wait. A
 * stop is noticed between two registers or once the pause is over, not at once, and many intervals
 * here are chosen around that rule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "commands/logging/logging_task.hpp"
#include "commands/logging/now_millis.hpp"
#include "session_peer.hpp"
#include "stored_rows.hpp"

namespace korvane {
namespace {

using namespace std::chrono_literals;
using test_peers::PeerReply;
using test_peers::PeerRequest;
using testing::Json;
using testing::register_config;

using LoggingTask = testing::SessionPeer;

// A TCP answer to a register read that carries exactly these words, whatever was asked.
PeerReply words_answer(const PeerRequest& request, const std::vector<std::uint16_t>& words) {
  // The byte count must stay at 252 or below, that is 126 words, because the length field of the
  // frame is filled in its low byte only and holds 3 more than this.
  const auto data = static_cast<std::uint8_t>(2 * words.size());
  // Copies the transaction number from the request so that the answer is matched to it. The length
  // counts unit, function, byte count and data: one word gives 2 data bytes and a length of 5, no
  // words a length of 3.
  std::vector<std::uint8_t> frame = {
      request.adu[0], request.adu[1],   0,   0, 0, static_cast<std::uint8_t>(3 + data),
      request.unit,   request.function, data};
  for (const auto word : words) {
    // Modbus sends the high byte first: 1234 goes out as 4 and 210.
    frame.push_back(static_cast<std::uint8_t>(word >> 8));
    frame.push_back(static_cast<std::uint8_t>(word & 0xFF));
  }
  return PeerReply::raw_bytes(frame);
}

// Works on a copy, so the caller's event keeps its time stamp.
Json without_timestamp(Json payload) {
  payload.erase("timestamp");
  return payload;
}

std::vector<std::int64_t> timestamps_of(const std::vector<Json>& events) {
  std::vector<std::int64_t> timestamps;
  timestamps.reserve(events.size());
  for (const auto& event : events)
    timestamps.push_back(event.at("timestamp").get<std::int64_t>());
  return timestamps;
}

TEST_F(LoggingTask, InterpretsEachRegisterByItsDataTypeInListOrder) {
  // A Float32 takes two registers, high word first: 17254 and 32768 are 0x4366 and 0x8000,
  // together 0x43668000, which is 230.5.
  peer->set_holding_registers(0, {17254, 32768});
  peer->set_holding_registers(10, {65535, 2, 0});
  // Three pairs at 20, 22 and 24: 0x7FC00000 is a NaN, 0x7F800000 infinity and 0xFF800000 minus
  // infinity.
  peer->set_holding_registers(20, {32704, 0, 32640, 0, 65408, 0});
  peer->set_coils(5, {true, false});
  peer->set_discrete_inputs(6, {true});
  peer->set_input_registers(7, {1234});
  // Fifteen entries give fourteen events, since function code 5 writes and is passed over.
  // "float32" in lower case is not taken as a Float32 and yields the plain register 17254.
  // "Voltage" is listed twice and must be read and reported twice.
  const std::vector<Json> registers = {
      register_config(0, 3, "Float32", "Voltage"),      register_config(10, 3, "Int16", "Signed"),
      register_config(10, 3, "UInt16", "Unsigned"),     register_config(11, 3, "Bool", "Two"),
      register_config(12, 3, "Bool", "Zero"),           register_config(0, 3, "float32", "Lower case"),
      register_config(20, 3, "Float32", "NaN"),         register_config(22, 3, "Float32", "Infinity"),
      register_config(0, 5, "UInt16", "Write code"),    register_config(5, 1, "Bool", "Coil"),
      register_config(5, 1, "Float32", "Coil pair"),    register_config(6, 2, "UInt16", "Input"),
      register_config(7, 4, "Int16", "Input register"), register_config(24, 3, "Float32", "Minus infinity"),
      register_config(0, 3, "Float32", "Voltage"),
  };
  const auto before = logging::now_millis();
  // The pause of 400 ms leaves time to set the stop after the fourteenth event and before a second
  // round, so exactly one round is recorded.
  const auto id = start(registers, 400);
  ASSERT_TRUE(wait_for_events_of(id, 14));
  stop(id);
  ASSERT_TRUE(wait_for_end_time(id).has_value());

  const auto events = events_of(id);
  ASSERT_EQ(events.size(), 14U) << "one round, the write code skipped";
  const auto round = events[0].at("timestamp").get<std::int64_t>();
  EXPECT_GE(round, before);
  // One stamp for all fourteen shows that the time is taken per round and not per read.
  EXPECT_EQ(timestamps_of(events), std::vector<std::int64_t>(14, round));
  struct Expected {
    const char* label;
    std::uint16_t address;
    Json value;
    std::uint16_t raw;
  };
  // The raw value is the first word read, also for a Float32. Any non-zero register is 1.0 as a
  // Bool. The coil pair reads the bits 1 and 0 as two words, 0x00010000, which is a tiny denormal
  // number. NaN and the infinities are null in the event.
  const Expected expected[] = {
      {"Voltage", 0, 230.5, 17254},
      {"Signed", 10, -1.0, 65535},
      {"Unsigned", 10, 65535.0, 65535},
      {"Two", 11, 1.0, 2},
      {"Zero", 12, 0.0, 0},
      {"Lower case", 0, 17254.0, 17254},
      {"NaN", 20, nullptr, 32704},
      {"Infinity", 22, nullptr, 32640},
      {"Coil", 5, 1.0, 1},
      {"Coil pair", 5, 9.183549615799121e-41, 1},
      {"Input", 6, 1.0, 1},
      {"Input register", 7, 1234.0, 1234},
      {"Minus infinity", 24, nullptr, 65408},
      {"Voltage", 0, 230.5, 17254},
  };
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& e = expected[i];
    // The running count includes the NaN event although that value is not stored, so it ends at 14
    // while the database holds 13 rows.
    EXPECT_EQ(events[i], (Json{{"address", e.address},
                               {"interpreted_value", e.value},
                               {"label", e.label},
                               {"raw_value", e.raw},
                               {"record_count", i + 1},
                               {"session_id", id},
                               {"timestamp", round}}))
        << i;
  }

  // Every value but the NaN is stored, under the round's time stamp and with its function code.
  auto rows = stored_values(id);
  ASSERT_EQ(rows.size(), 13U);
  std::vector<std::pair<std::string, int>> labels_and_codes;
  for (const auto& row : rows) {
    EXPECT_EQ(row.at("timestamp"), round);
    labels_and_codes.emplace_back(row.at("label").get<std::string>(), row.at("fc").get<int>());
  }
  // All rows share one time stamp, which gives them no order among themselves, so they are sorted
  // before the comparison.
  std::sort(labels_and_codes.begin(), labels_and_codes.end());
  EXPECT_EQ(labels_and_codes, (std::vector<std::pair<std::string, int>>{{"Coil", 1},
                                                                        {"Coil pair", 1},
                                                                        {"Infinity", 3},
                                                                        {"Input", 2},
                                                                        {"Input register", 4},
                                                                        {"Lower case", 3},
                                                                        {"Minus infinity", 3},
                                                                        {"Signed", 3},
                                                                        {"Two", 3},
                                                                        {"Unsigned", 3},
                                                                        {"Voltage", 3},
                                                                        {"Voltage", 3},
                                                                        {"Zero", 3}}));
  // The list counts stored rows, hence one less than the last event's running count.
  EXPECT_EQ(session(id).at("record_count"), 13);

  const auto path = backend.data_dir() / "round.csv";
  // The export shows that the infinities were stored as such, although their events carried null.
  call_ok("export_log", {{"sessionId", id}, {"format", "csv"}, {"path", path.string()}});
  std::ifstream csv(path);
  const std::string text{std::istreambuf_iterator<char>(csv), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find(",22,3,32640,inf,Infinity\n"), std::string::npos) << text;
  EXPECT_NE(text.find(",24,3,65408,-inf,Minus infinity\n"), std::string::npos) << text;
}

// An answer without words, or with one word for a Float32's two registers, does not fit its request and
// fails like an exception: only the plain register is stored.
TEST_F(LoggingTask, SkipsFailedEmptyAndShortReads) {
  peer->set_holding_registers(50, {7});
  // Addresses 40 to 42 fail in three different ways and 50 is read normally, so a round yields
  // exactly one event.
  peer->set_behaviour([](const PeerRequest& request) {
    if (request.address == 40) return words_answer(request, {});
    if (request.address == 41) return PeerReply::exception(2);
    if (request.address == 42) return words_answer(request, {1234});
    return PeerReply::normal();
  });
  const auto id =
      start({register_config(40, 3, "UInt16", "No words"), register_config(41, 3, "UInt16", "Exception"),
             register_config(42, 3, "Float32", "One word"), register_config(50, 3, "UInt16", "Plain")},
            300);
  // Two events mean two rounds: the failed reads of the first round did not end the session.
  ASSERT_TRUE(wait_for_events_of(id, 2));
  stop(id);
  ASSERT_TRUE(wait_for_end_time(id).has_value());
  const auto events = events_of(id);
  // A slow machine may fit in another round before the stop, so the number of events is open, but
  // all of them must be alike.
  ASSERT_GE(events.size(), 2U);
  for (std::size_t i = 0; i < events.size(); ++i) {
    // The running count rises by one per round, which shows that failed reads are not counted.
    EXPECT_EQ(without_timestamp(events[i]), (Json{{"address", 50},
                                                  {"interpreted_value", 7.0},
                                                  {"label", "Plain"},
                                                  {"raw_value", 7},
                                                  {"record_count", i + 1},
                                                  {"session_id", id}}));
  }
  // Failed reads leave no placeholder rows behind either.
  EXPECT_EQ(stored_values(id).size(), events.size());
}

TEST_F(LoggingTask, StoresTheSessionRowAndRefusesWhatCannotStart) {
  const auto before = logging::now_millis();
  // An empty register list and an empty name are both accepted; the session runs its rounds
  // without reading anything.
  const auto id = start({}, 50, "");
  const auto listed = session(id);
  ASSERT_TRUE(listed.is_object());
  // The length of a UUID written with its hyphens.
  EXPECT_EQ(id.size(), 36U);
  EXPECT_EQ(listed.at("name"), "");
  EXPECT_EQ(listed.at("connection_info"), "TCP 127.0.0.1:" + std::to_string(peer->port()));
  // The start time is bracketed by the clock read before the start and again now, as its exact
  // value cannot be known.
  EXPECT_GE(listed.at("start_time").get<std::int64_t>(), before);
  EXPECT_LE(listed.at("start_time").get<std::int64_t>(), logging::now_millis());
  EXPECT_TRUE(listed.at("end_time").is_null());

  auto unknown = backend.call("start_logging", {{"connectionId", "no such link"},
                                                {"registers", Json::array()},
                                                {"intervalMs", 0},
                                                {"sessionName", "x"}});
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error(), "Connection not found");

  const auto second = start({register_config(0, 3, "UInt16", "a")}, 0);
  EXPECT_NE(second, id);
  stop(second);
  EXPECT_TRUE(wait_for_end_time(second).has_value());

  // A register that does not read refuses the whole list before anything is stored.
  const std::pair<Json, std::string> unreadable[] = {
      {{{"address", 0}, {"function_code", 3}, {"data_type", "UInt16"}}, "missing field `label`"},
      {{{"address", 65536}, {"function_code", 3}, {"data_type", "UInt16"}, {"label", "a"}}, "65536"},
      {{{"address", 0}, {"function_code", -1}, {"data_type", "UInt16"}, {"label", "a"}}, "-1"},
      {Json::array({0, 3, "UInt16"}), "struct RegisterConfig with 4 elements"},
  };
  for (const auto& [element, fragment] : unreadable) {
    auto refused = backend.call("start_logging", {{"connectionId", connection_id},
                                                  {"registers", Json::array({element})},
                                                  {"intervalMs", 0},
                                                  {"sessionName", "x"}});
    ASSERT_FALSE(refused.ok()) << element;
    // The error has to name the argument and the command at its very start; the detail follows.
    EXPECT_EQ(refused.error().rfind("invalid args `registers` for command `start_logging`: ", 0), 0U)
        << refused.error();
    EXPECT_NE(refused.error().find(fragment), std::string::npos) << refused.error();
  }
  // Only the two accepted starts left a row; neither the unknown connection nor the four
  // unreadable lists did.
  EXPECT_EQ(call_ok("list_log_sessions").size(), 2U);
  // The empty list stores nothing and emits nothing, and the session still ends.
  stop(id);
  EXPECT_TRUE(wait_for_end_time(id).has_value());
  EXPECT_TRUE(events_of(id).empty());
  EXPECT_EQ(stored_values(id), Json::array());
  // Repeats the stop on a session that has already ended.
  stop(id);
}

TEST_F(LoggingTask, ASessionRowThatCannotBeStoredStartsNothing) {
  // Takes away the table that the session row goes into, so that the start fails at its database
  // step although the connection and the registers are in order.
  testing::execute_sql(backend, "DROP TABLE log_sessions");
  auto refused =
      backend.call("start_logging", {{"connectionId", connection_id},
                                     {"registers", Json::array({register_config(0, 3, "UInt16", "V")})},
                                     {"intervalMs", 0},
                                     {"sessionName", "x"}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "DB error: no such table: log_sessions");
  // With an interval of 0 a task started by mistake would send its first request well within this
  // time.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(peer->requests_received(), 0U);
  EXPECT_TRUE(backend.events().empty());
}

TEST_F(LoggingTask, AStopBeforeTheFirstRoundEndsAtOnce) {
  // The task is called directly below, without start_logging, so the row that receives the end
  // time has to be put there first.
  testing::insert_session(backend, "early", "Early", 1);
  // A pause of a minute makes the order visible: a task that looked at the flag only after its
  // pause would miss the one-second bound by far.
  logging::LoggingTaskSettings settings{
      "early", connection_id, {{0, 3, "UInt16", "V"}}, 60000, new_stop_flag()};
  settings.stop_flag->store(true);
  const auto started = std::chrono::steady_clock::now();
  // Runs on the test's own thread, so the end time is written when the call returns and no waiting
  // is needed.
  logging::logging_task(backend.app(), settings);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
  EXPECT_EQ(peer->requests_received(), 0U);
  EXPECT_FALSE(session("early").at("end_time").is_null());
}

TEST_F(LoggingTask, AStopDuringAReadLetsThatRegisterFinishAndEndsAfterTheFullPause) {
  std::promise<void> reading;
  std::atomic<bool> first{true};
  peer->set_behaviour([&](const PeerRequest&) {
    // The exchange returns true for the first request only. This keeps the promise from being set
    // twice, which would throw, and delays that one answer alone.
    if (!first.exchange(false)) return PeerReply::normal();
    reading.set_value();
    return PeerReply::normal().after(400ms);
  });
  const auto id =
      start({register_config(0, 3, "UInt16", "Slow"), register_config(1, 3, "UInt16", "Skipped")}, 700);
  // Waits until the peer has the first request in hand, so the stop falls inside the read and not
  // before it.
  ASSERT_EQ(reading.get_future().wait_for(5s), std::future_status::ready);
  stop(id);
  EXPECT_TRUE(session(id).at("end_time").is_null());
  const auto end_time = wait_for_end_time(id);
  ASSERT_TRUE(end_time.has_value());

  const auto events = events_of(id);
  ASSERT_EQ(events.size(), 1U);
  // The read under way is finished and its value kept, but the second register is never requested:
  // the flag is looked at before each register.
  EXPECT_EQ(events[0].at("label"), "Slow");
  EXPECT_EQ(stored_values(id).size(), 1U);
  EXPECT_EQ(peer->requests_received(), 1U);
  // The stamp is taken when the round begins, so the end lies at least the 400 ms read plus the
  // full 700 ms pause behind it. A pause cut short by the stop would give less.
  EXPECT_GE(*end_time - events[0].at("timestamp").get<std::int64_t>(), 400 + 700);
}

TEST_F(LoggingTask, AStopDuringThePauseTakesEffectWhenThePauseIsOver) {
  const auto id = start({register_config(0, 3, "UInt16", "V")}, 1500);
  // The session has a single register, so its first event means that the round is done and the
  // pause is about to begin.
  ASSERT_TRUE(wait_for_events_of(id, 1));
  stop(id);
  // Still open right after the stop, since most of the 1500 ms pause lies ahead.
  EXPECT_TRUE(session(id).at("end_time").is_null());
  const auto end_time = wait_for_end_time(id);
  ASSERT_TRUE(end_time.has_value());
  // Shows that the pause is not cut short by the stop; the single event below shows that no
  // further round follows it.
  EXPECT_GE(*end_time - events_of(id)[0].at("timestamp").get<std::int64_t>(), 1500);
  EXPECT_EQ(events_of(id).size(), 1U);
}

TEST_F(LoggingTask, RoundsFollowEachOtherAfterThePause) {
  // An interval of 0 means no pause at all: twenty rounds have to fit into less than a second,
  // about 50 ms each.
  const auto fast = start({register_config(0, 3, "UInt16", "Fast")}, 0);
  ASSERT_TRUE(wait_for_events_of(fast, 20, 5s));
  stop(fast);
  const auto fast_times = timestamps_of(events_of(fast));
  EXPECT_LT(fast_times[19] - fast_times[0], 1000);

  const auto slow = start({register_config(0, 3, "UInt16", "Slow")}, 1000);
  ASSERT_TRUE(wait_for_events_of(slow, 3, 5s));
  const auto slow_times = timestamps_of(events_of(slow));
  // The pause comes on top of the time a round takes, so the gap between two stamps is never below
  // 1000 ms; the upper bound leaves 500 ms for the reads and a busy machine.
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_GE(slow_times[i] - slow_times[i - 1], 1000);
    EXPECT_LT(slow_times[i] - slow_times[i - 1], 1500);
  }
}

TEST_F(LoggingTask, ValuesOfOneRoundShareItsTimeStampEvenWhenAReadIsSlow) {
  // Only address 1 is slow, so the second value of the round arrives at least 300 ms after the
  // first was asked for.
  peer->set_behaviour([](const PeerRequest& request) {
    return request.address == 1 ? PeerReply::normal().after(300ms) : PeerReply::normal();
  });
  const auto id =
      start({register_config(0, 3, "UInt16", "First"), register_config(1, 3, "UInt16", "Slow")}, 500);
  ASSERT_TRUE(wait_for_events_of(id, 2));
  // Read before the stop, so that the difference below holds the slow read and not the pause.
  const auto arrived = logging::now_millis();
  stop(id);
  const auto events = events_of(id);
  EXPECT_EQ(events[0].at("timestamp"), events[1].at("timestamp"));
  // Together with the equal stamps this shows that the time belongs to the start of the round, not
  // to the arrival of the value.
  EXPECT_GE(arrived - events[1].at("timestamp").get<std::int64_t>(), 300);
}

TEST_F(LoggingTask, AClosedConnectionSkipsEveryValueUntilTheSessionIsStopped) {
  const auto id = start({register_config(0, 3, "UInt16", "V")}, 100);
  ASSERT_TRUE(wait_for_events_of(id, 2));
  // Closes the link under the running session. The task is not told to end; its reads just fail
  // from now on.
  call_ok("disconnect", {{"connectionId", connection_id}});
  // A new link to the same device has another id and is never used.
  connect_tcp();
  // Lets a round that was under way at the disconnect deliver its event before the count is taken.
  std::this_thread::sleep_for(200ms);
  const auto seen = events_of(id).size();
  // Long enough for several rounds of 100 ms, in which a task that picked up the new link would
  // emit again.
  std::this_thread::sleep_for(600ms);
  EXPECT_EQ(events_of(id).size(), seen);
  // Losing the connection does not end a session; only the stop below does.
  EXPECT_TRUE(session(id).at("end_time").is_null());
  stop(id);
  EXPECT_TRUE(wait_for_end_time(id).has_value());
}

TEST_F(LoggingTask, TwoSessionsOnOneLinkRunAndStopApart) {
  // Both sessions share the fixture's connection but read different registers, so a label is
  // enough to tell whose value an event carries.
  const auto a = start({register_config(0, 3, "UInt16", "A")}, 50, "A");
  const auto b = start({register_config(1, 3, "UInt16", "B")}, 50, "B");
  EXPECT_NE(a, b);
  ASSERT_TRUE(wait_for_events_of(a, 3));
  ASSERT_TRUE(wait_for_events_of(b, 3));
  stop(a);
  // The second stop must do no harm, whether the first session is still running or has just ended.
  stop(a);
  ASSERT_TRUE(wait_for_end_time(a).has_value());
  // Taken after the end time of the first session is set, so this number may not grow any more.
  const auto a_seen = events_of(a).size();
  const auto b_seen = events_of(b).size();
  // Three further events prove that the second session keeps reading after the first has ended.
  ASSERT_TRUE(wait_for_events_of(b, b_seen + 3));
  EXPECT_EQ(events_of(a).size(), a_seen);
  EXPECT_TRUE(session(b).at("end_time").is_null());
  for (const auto& event : events_of(b))
    EXPECT_EQ(event.at("label"), "B");
}

TEST_F(LoggingTask, NamesASerialLinkByItsPortAndBaudRate) {
  auto rtu_peer = test_peers::LibmodbusPeer::rtu(1);
  ASSERT_TRUE(rtu_peer.ok()) << rtu_peer.error();
  const auto& port = (*rtu_peer)->client_path();
  (*rtu_peer)->set_holding_registers(3, {99});
  // Both kinds use the same port and the same peer one after the other, which is why the link is
  // closed at the end of each pass.
  for (const std::string kind : {"rtu", "ascii"}) {
    const auto link = call_ok("connect_" + kind, {{"portName", port},
                                                  {"baudRate", 115200},
                                                  {"dataBits", 8},
                                                  {"parity", "Even"},
                                                  {"stopBits", 2},
                                                  {"slaveId", 1}})
                          .get<std::string>();
    const auto id = start_on(link, {register_config(3, 3, "UInt16", "Serial")}, 50);
    // The text is made of the kind, the port and the baud rate, as in "RTU <port> @ 115200";
    // parity and the other settings do not appear.
    EXPECT_EQ(session(id).at("connection_info"), (kind == "rtu" ? "RTU " : "ASCII ") + port + " @ 115200");
    ASSERT_TRUE(wait_for_events_of(id, 1));
    EXPECT_EQ(events_of(id)[0].at("raw_value"), 99);
    stop(id);
    ASSERT_TRUE(wait_for_end_time(id).has_value());
    call_ok("disconnect", {{"connectionId", link}});
  }
}

}  // namespace
}  // namespace korvane
