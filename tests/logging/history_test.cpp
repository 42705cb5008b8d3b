/*
 * Sends the commands that list, query and delete stored sessions through a test backend and
 * compares their JSON answers. The rows are put straight into the database by insert helpers or
 * plain SQL, so no logging task or device is needed and time stamps can be small, chosen numbers.
 * Each test makes a Backend of its own, which starts without sessions. Expected failures are
 * compared by their error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backend.hpp"
#include "stored_rows.hpp"

namespace korvane {
namespace {

using testing::Backend;
using testing::execute_sql;
using testing::insert_session;
using testing::insert_value;
using testing::Json;

// A failed call is recorded as a test failure and answered with a null Json, so the test goes on.
// ASSERT macros cannot be used here because they return without a value.
Json call_ok(Backend& backend, const std::string& command, Json args = Json::object()) {
  auto result = backend.call(command, std::move(args));
  EXPECT_TRUE(result.ok()) << command << ": " << (result.ok() ? "" : result.error());
  return result.ok() ? result.value() : Json();
}

std::vector<std::int64_t> timestamps_of(const Json& points) {
  std::vector<std::int64_t> timestamps;
  for (const auto& point : points)
    timestamps.push_back(point.at("timestamp").get<std::int64_t>());
  return timestamps;
}

TEST(SessionHistory, ListsSessionsNewestFirstWithTheirStoredValues) {
  Backend backend;
  EXPECT_EQ(call_ok(backend, "list_log_sessions"), Json::array());

  // The start times 100, 300 and 200 are out of order on purpose: neither insertion order nor its
  // reverse gives the expected new, mid, old.
  insert_session(backend, "old", "Oldest", 100, 150);
  insert_session(backend, "new", "", 300);
  insert_session(backend, "mid", "Middle", 200, std::nullopt, "ASCII /dev/ttyUSB0 @ 9600");
  for (std::int64_t t : {110, 120})
    insert_value(backend, "old", t);
  insert_value(backend, "mid", 210);
  // Values whose session has no row must not make an entry of their own in the list.
  insert_value(backend, "orphan", 210);

  EXPECT_EQ(call_ok(backend, "list_log_sessions"), Json::parse(R"([
              {"id": "new", "name": "", "start_time": 300, "end_time": null, "record_count": 0,
               "connection_info": "TCP 127.0.0.1:502"},
              {"id": "mid", "name": "Middle", "start_time": 200, "end_time": null, "record_count": 1,
               "connection_info": "ASCII /dev/ttyUSB0 @ 9600"},
              {"id": "old", "name": "Oldest", "start_time": 100, "end_time": 150, "record_count": 2,
               "connection_info": "TCP 127.0.0.1:502"}])"));
}

struct QueryCase {
  std::string label;
  Json args;
  std::vector<std::int64_t> timestamps;
};

TEST(SessionHistory, AnswersTheValuesOfATimeRangeOldestFirstUpToTheLimit) {
  Backend backend;
  insert_session(backend, "s", "S", 0);
  // Stored out of order; two values share the time stamp of one round.
  for (std::int64_t t : {30, 10, 20, 40, 20})
    insert_value(backend, "s", t);
  // Time 25 lies inside several of the ranges below, so it would show up if the query did not
  // filter by session.
  insert_value(backend, "other", 25);

  // Both bounds are inclusive, and the limit counts after the range and the order are applied:
  // from 20 on with limit 3 gives 20, 20, 30. A range that is upside down is answered with an
  // empty list, not an error.
  const QueryCase cases[] = {
      {"no bounds", {}, {10, 20, 20, 30, 40}},
      {"start only", {{"startTime", 20}}, {20, 20, 30, 40}},
      {"end only", {{"endTime", 20}}, {10, 20, 20}},
      {"both bounds, inclusive", {{"startTime", 20}, {"endTime", 30}}, {20, 20, 30}},
      {"one round's moment", {{"startTime", 20}, {"endTime", 20}}, {20, 20}},
      {"start after end", {{"startTime", 30}, {"endTime", 20}}, {}},
      {"negative bounds", {{"startTime", -5}, {"endTime", -1}}, {}},
      {"limit", {{"limit", 2}}, {10, 20}},
      {"limit with a bound", {{"startTime", 20}, {"limit", 3}}, {20, 20, 30}},
      {"limit zero", {{"limit", 0}}, {}},
      {"nulls mean none",
       {{"startTime", nullptr}, {"endTime", nullptr}, {"limit", nullptr}},
       {10, 20, 20, 30, 40}},
  };
  for (const auto& c : cases) {
    // The empty braces of the first case make a null Json, which is replaced by an object before
    // the session id is added.
    Json args = c.args.is_null() ? Json::object() : c.args;
    args["sessionId"] = "s";
    EXPECT_EQ(timestamps_of(call_ok(backend, "get_log_data", args)), c.timestamps) << c.label;
  }
  EXPECT_EQ(call_ok(backend, "get_log_data", {{"sessionId", "unknown"}}), Json::array());
}

TEST(SessionHistory, AnswersTheFieldsOfAStoredValue) {
  Backend backend;
  // The function code 3 and the raw value 17254 in the answer come from the insert helper's
  // defaults.
  insert_value(backend, "s", 1700000000123, 40001, 230.5, "Spanning L1");
  EXPECT_EQ(call_ok(backend, "get_log_data", {{"sessionId", "s"}}),
            Json::parse(R"([{"timestamp": 1700000000123, "address": 40001, "fc": 3, "raw_value": 17254,
                             "interpreted_value": 230.5, "label": "Spanning L1"}])"));
}

TEST(SessionHistory, AnswersTheOldestTenThousandWithoutALimit) {
  Backend backend;
  // Stores 12000 rows with time stamps running down from 12000 to 1. If the cut at ten thousand
  // came before the sorting, the answer would start at 2001 instead of 1.
  execute_sql(backend,
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 11999) "
              "INSERT INTO log_data SELECT 'big', 12000 - i, 0, 3, 0, 0.0, 'V' FROM n");
  auto points = call_ok(backend, "get_log_data", {{"sessionId", "big"}});
  ASSERT_EQ(points.size(), 10000U);
  EXPECT_EQ(points.front().at("timestamp"), 1);
  EXPECT_EQ(points.back().at("timestamp"), 10000);
  // The largest unsigned 32-bit limit returns all 12000 rows, so ten thousand is a default and not
  // a ceiling.
  EXPECT_EQ(call_ok(backend, "get_log_data", {{"sessionId", "big"}, {"limit", 4294967295U}}).size(), 12000U);
}

TEST(SessionHistory, RefusesALimitThatIsNoUnsigned32BitNumber) {
  Backend backend;
  // One below the range, one above it, and a whole number written as a floating-point value, which
  // is refused too.
  for (const Json& limit : {Json(-1), Json(4294967296U), Json(2.0)}) {
    auto result = backend.call("get_log_data", {{"sessionId", "s"}, {"limit", limit}});
    ASSERT_FALSE(result.ok());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // the rest of the message is left open.
    EXPECT_EQ(result.error().rfind("invalid args `limit` for command `get_log_data`: ", 0), 0U)
        << result.error();
  }
}

TEST(SessionHistory, LeavesOutRowsThatDoNotConvertAndNarrowsWideIntegers) {
  Backend backend;
  insert_session(backend, "s", "S", 100);
  // This row has a blob as its name and the next one a text as its end time. Both are dropped from
  // the list without failing it, which leaves only "s".
  execute_sql(backend, "INSERT INTO log_sessions VALUES ('blob name', X'00', 50, NULL, 'x')");
  execute_sql(backend, "INSERT INTO log_sessions VALUES ('text end', 'T', 40, 'soon', 'x')");
  // The first row's integers are cut to the width of their fields: 70000 - 65536 = 4464, 259 - 256
  // = 3, and -1 becomes 65535. Its integer value 2 is read as 2.0. The next three rows have a text
  // address, a text value and a blob label, and are left out one by one.
  execute_sql(backend,
              "INSERT INTO log_data VALUES "
              "('s', 1, 70000, 259, -1, 2, 'wide'), "
              "('s', 2, 'abc', 3, 0, 0.0, 'text address'), "
              "('s', 3, 0, 3, 0, 'x', 'text value'), "
              "('s', 4, 0, 3, 0, 0.0, X'41'), "
              "('s', 5, 0, 3, 0, 0.5, 'last')");

  auto sessions = call_ok(backend, "list_log_sessions");
  ASSERT_EQ(sessions.size(), 1U);
  EXPECT_EQ(sessions[0].at("id"), "s");
  // The count covers stored rows, including the three that get_log_data leaves out, so it can
  // exceed the number of values answered.
  EXPECT_EQ(sessions[0].at("record_count"), 5);
  EXPECT_EQ(call_ok(backend, "get_log_data", {{"sessionId", "s"}}),
            Json::parse(R"([{"timestamp": 1, "address": 4464, "fc": 3, "raw_value": 65535,
                             "interpreted_value": 2.0, "label": "wide"},
                            {"timestamp": 5, "address": 0, "fc": 3, "raw_value": 0,
                             "interpreted_value": 0.5, "label": "last"}])"));
}

TEST(SessionHistory, DeletesASessionWithItsValuesAndToleratesAnyId) {
  Backend backend;
  // Both sessions have the same shape, so a delete that ignored the id would also hit "kept".
  for (const char* id : {"gone", "kept"}) {
    insert_session(backend, id, id, 1);
    insert_value(backend, id, 2);
  }
  // The second pass deletes an id that is already gone and must get the same null answer.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(call_ok(backend, "delete_log_session", {{"sessionId", "gone"}}), nullptr);
  EXPECT_EQ(call_ok(backend, "delete_log_session", {{"sessionId", ""}}), nullptr);

  auto sessions = call_ok(backend, "list_log_sessions");
  ASSERT_EQ(sessions.size(), 1U);
  EXPECT_EQ(sessions[0].at("id"), "kept");
  EXPECT_EQ(sessions[0].at("record_count"), 1);
  // The values have to be asked for separately, as rows left behind by the delete would not appear
  // in the session list.
  EXPECT_EQ(call_ok(backend, "get_log_data", {{"sessionId", "gone"}}), Json::array());
}

TEST(SessionHistory, ReportsAFailedStatementAsADbError) {
  Backend backend;
  execute_sql(backend, "DROP TABLE log_data");
  const std::string expected = "DB error: no such table: log_data";
  // Listing sessions fails as well, although log_sessions still exists, because the record counts
  // are taken from log_data.
  const std::pair<std::string, Json> calls[] = {
      {"list_log_sessions", Json::object()},
      {"get_log_data", {{"sessionId", "s"}, {"startTime", 0}, {"endTime", 1}}},
      {"delete_log_session", {{"sessionId", "s"}}},
      // the database is read before the format is looked at
      {"export_log", {{"sessionId", "s"}, {"format", "xml"}, {"path", "/nonexistent/out"}}},
  };
  for (const auto& [command, args] : calls) {
    auto result = backend.call(command, args);
    ASSERT_FALSE(result.ok()) << command;
    EXPECT_EQ(result.error(), expected) << command;
  }
}

}  // namespace
}  // namespace korvane
