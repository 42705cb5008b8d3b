// Answers and events exactly as the page receives them: the text of the channel's batches, read as text.
// Records carry their fields in declaration order and numbers in the program's own form (0.00001, 1e20,
// 9.999999747378752e-6), for every record kind that crosses the channel.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "app/lib.hpp"
#include "backend.hpp"
#include "db/db_state.hpp"
#include "libmodbus_peer.hpp"
#include "platform/page_channel.hpp"

namespace korvane::testing {
namespace {

using std::chrono::milliseconds;
using test_peers::LibmodbusPeer;
using test_peers::PeerReply;
using test_peers::PeerRequest;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

constexpr const char* kKey = "00112233445566778899aabbccddeeff";
constexpr const char* kPage = "korvane://localhost/index.html";
constexpr const char* kDocument = "page-text-document";

// 1e-5 as a single in two registers, high word first.
constexpr std::uint16_t kTinyHigh = 0x3727;
constexpr std::uint16_t kTinyLow = 0xC5AC;
constexpr const char* kTinyAsDouble = "9.999999747378752e-6";

// The end of the JSON value that starts at `at`: strings, nesting and escapes taken into account.
std::size_t value_end(const std::string& text, std::size_t at) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
        if (depth == 0) return i + 1;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (depth == 0) return i;
      if (--depth == 0) return i + 1;
    } else if (depth == 0 && c == ',') {
      return i;
    }
  }
  return text.size();
}

// The backend as the program runs it, reached through the page's channel and not through parsed values.
class PageTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    channel_ = platform::PageChannel::create(
        backend_.app(), app::dispatch_command,
        {kKey, "main", {{"plugin:event|listen", "main"}, {"plugin:event|unlisten", "main"}}}, [this] {
          std::lock_guard lock(mutex_);
          woken_ = true;
          wake_.notify_all();
        });
    backend_.app().set_event_sink(
        [channel = channel_](std::string_view event, const platform::Json& payload) {
          channel->publish(event, payload);
        });
    post({{"key", kKey}, {"document", kDocument}, {"kind", "poll"}});
  }

  void TearDown() override { backend_.app().set_event_sink({}); }

  void post(const Json& message) { post_text(message.dump()); }

  void post_text(const std::string& message) {
    auto taken = channel_->receive(message, kPage);
    ASSERT_TRUE(taken) << taken.error();
  }

  std::uint64_t send(const std::string& kind, const std::string& name, const Json& args) {
    return send_text(kind, name, args.dump());
  }

  // The arguments as the page's script writes them, with escapes that a parsed value never writes.
  std::uint64_t send_text(const std::string& kind, const std::string& name, const std::string& args) {
    const std::uint64_t call = next_call_++;
    std::string message =
        Json{{"key", kKey}, {"document", kDocument}, {"kind", kind}, {"call", call}, {"name", name}}.dump();
    message.insert(message.size() - 1, ",\"args\":" + args);
    post_text(message);
    return call;
  }

  // Everything the page has received so far, batch after batch.
  const std::string& received() {
    std::lock_guard lock(mutex_);
    received_ += channel_->take_batch();
    return received_;
  }

  // The texts that follow `prefix` in what the page received, waiting up to `limit` for `count` of them.
  std::vector<std::string> values_after(const std::string& prefix, std::size_t count = 1,
                                        milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
      std::vector<std::string> values;
      const std::string& text = received();
      for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const auto start = at + prefix.size();
        values.push_back(text.substr(start, value_end(text, start) - start));
      }
      if (values.size() >= count) return values;
      std::unique_lock lock(mutex_);
      if (!wake_.wait_until(lock, deadline, [this] { return woken_; })) return values;
      woken_ = false;
    }
  }

  // The text of a command's successful answer, as the page received it.
  std::string answer_text(const std::string& command, const Json& args = Json::object()) {
    return outcome_text(command, args.dump(), "ok");
  }

  // The text of a command's answer of that outcome ("ok" or "err") to arguments written as text.
  std::string outcome_text(const std::string& command, const std::string& args, const std::string& outcome) {
    const auto call = send_text("command", command, args);
    const auto values = values_after("{\"c\":" + std::to_string(call) + ",\"" + outcome + "\":");
    EXPECT_EQ(values.size(), 1U) << command << " did not answer with " << outcome << ": " << received();
    return values.empty() ? "" : values.front();
  }

  Json answer(const std::string& command, const Json& args = Json::object()) {
    return Json::parse(answer_text(command, args));
  }

  // Subscribes as the page's listenEvent does; returns the prefix of that subscription's events.
  std::string listen(const std::string& event) {
    const auto call = send("platform", "plugin:event|listen", {{"event", event}});
    const auto id = values_after("{\"c\":" + std::to_string(call) + ",\"ok\":");
    EXPECT_EQ(id.size(), 1U);
    return "{\"e\":[" + (id.empty() ? std::string() : id.front()) + "],\"p\":";
  }

  std::unique_ptr<LibmodbusPeer> tcp_peer(const std::string& address = "127.0.0.1") {
    auto peer = LibmodbusPeer::tcp(address);
    EXPECT_TRUE(peer) << peer.error();
    (*peer)->set_holding_registers(0, {kTinyHigh, kTinyLow, 7});
    return std::move(*peer);
  }

  std::string connect(const LibmodbusPeer& peer) {
    return answer("connect_tcp", {{"ip", "127.0.0.1"}, {"port", peer.port()}, {"slaveId", 1}})
        .get<std::string>();
  }

  Backend backend_;
  std::shared_ptr<platform::PageChannel> channel_;
  std::uint64_t next_call_ = 1;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  std::string received_;
};

TEST_F(PageTextTest, ALoneSurrogateInAnArgumentIsReadAsTheReplacementCharacter) {
  // The greeting of names that the page's script wrote with escapes.
  const std::pair<std::string, std::string> greetings[] = {
      {R"("a\uD800b")", "a\uFFFDb"},
      {R"("\udc00\uD83D\uDE00\uD800\uD800")", "\uFFFD\U0001F600\uFFFD\uFFFD"},
      {R"("\uD800\n")", "\uFFFD\\n"},
      // An escaped backslash followed by the letters of an escape is no escape.
      {R"("\\uD800")", "\\\\uD800"},
  };
  for (const auto& [name, greeted] : greetings) {
    EXPECT_EQ(outcome_text("greet", R"({"name":)" + name + "}", "ok"),
              "\"Hello, " + greeted + "! Welcome to Korvane Diagnostics.\"")
        << name;
  }

  // In a key that the command ignores, and in one whose value does not convert.
  EXPECT_EQ(outcome_text("list_log_sessions", R"({"note":"\uDBFF"})", "ok"), "[]");
  EXPECT_EQ(outcome_text("connect_tcp", R"({"ip":"127.0.0.1","port":"\uD800","slaveId":1})", "err"),
            "\"invalid args `port` for command `connect_tcp`: invalid type: string \\\"\uFFFD\\\", expected "
            "u16\"");
}

TEST_F(PageTextTest, ConnectionInfoAndSerialPortEntriesInFieldOrder) {
  const auto peer = tcp_peer();
  const auto id = connect(*peer);
  const std::string info = R"({"id":")" + id + R"(","conn_type":"tcp","details":"127.0.0.1:)" +
                           std::to_string(peer->port()) + R"(","slave_id":1,"status":"connected"})";
  EXPECT_EQ(answer_text("list_connections"), "[" + info + "]");

  // Which ports the machine has is its own affair; each listed one has the three texts in this order.
  const std::regex entries(
      R"(\[(\{"name":"[^"]*","description":"[^"]*","manufacturer":"[^"]*"\})?(,\{"name":"[^"]*","description":"[^"]*","manufacturer":"[^"]*"\})*\])");
  const auto ports = answer_text("list_serial_ports");
  EXPECT_TRUE(std::regex_match(ports, entries)) << ports;
}

TEST_F(PageTextTest, TemplatesAndTheirSummariesInFieldOrderWithTheProgramsNumberForm) {
  const Json meter = {{"id", "page-text-meter"},
                      {"manufacturer", "Acme"},
                      {"model", "M1"},
                      {"description", "Meter"},
                      {"category", "energy"},
                      {"protocol", "rtu"},
                      {"default_baud", 9600},
                      {"default_parity", "N"},
                      {"default_slave_id", 1},
                      {"registers",
                       {{{"address", 0},
                         {"function_code", 4},
                         {"data_type", "float32"},
                         {"byte_order", "ABCD"},
                         {"label", "Tiny"},
                         {"unit", "V"},
                         {"scale", 0.00001},
                         {"description", "small"},
                         {"group", "g"}},
                        {{"address", 2},
                         {"function_code", 3},
                         {"data_type", "uint16"},
                         {"byte_order", "AB"},
                         {"label", "Huge"},
                         {"unit", ""},
                         {"scale", 1e20},
                         {"description", "large"},
                         {"group", "g"}}}},
                      {"tags", {"a", "b"}},
                      {"source", "user"},
                      {"version", "1.0"}};
  EXPECT_EQ(answer_text("save_user_template", {{"template", meter}}), R"("page-text-meter")");

  EXPECT_EQ(
      answer_text("load_template", {{"id", "page-text-meter"}}),
      R"({"id":"page-text-meter","manufacturer":"Acme","model":"M1","description":"Meter",)"
      R"("category":"energy","protocol":"rtu","default_baud":9600,"default_parity":"N","default_slave_id":1,)"
      R"("registers":[{"address":0,"function_code":4,"data_type":"float32","byte_order":"ABCD",)"
      R"("label":"Tiny","unit":"V","scale":0.00001,"description":"small","group":"g"},)"
      R"({"address":2,"function_code":3,"data_type":"uint16","byte_order":"AB","label":"Huge","unit":"",)"
      R"("scale":1e20,"description":"large","group":"g"}],"tags":["a","b"],"source":"user","version":"1.0"})");
  EXPECT_EQ(answer_text("list_templates", {{"search", "acme"}}),
            R"([{"id":"page-text-meter","manufacturer":"Acme","model":"M1","description":"Meter",)"
            R"("category":"energy","register_count":2,"tags":["a","b"],"source":"user"}])");
}

TEST_F(PageTextTest, ProfilesWithTheirRegistersInFieldOrder) {
  const Json profile = {
      {"id", "bench"},
      {"name", "Bench"},
      {"conn_type", "tcp"},
      {"tcp_ip", "127.0.0.1"},
      {"tcp_port", 502},
      {"slave_id", 1},
      {"registers", {{{"address", 0}, {"function_code", 3}, {"data_type", "Float32"}, {"label", "Tiny"}}}}};
  EXPECT_EQ(answer_text("save_profile", {{"profile", profile}}), R"("bench")");
  const std::string stored =
      R"({"id":"bench","name":"Bench","conn_type":"tcp","tcp_ip":"127.0.0.1","tcp_port":502,"rtu_port":null,)"
      R"("rtu_baud":null,"rtu_parity":null,"rtu_stop_bits":null,"slave_id":1,)"
      R"("registers":[{"address":0,"function_code":3,"data_type":"Float32","label":"Tiny"}]})";
  EXPECT_EQ(answer_text("load_profile", {{"id", "bench"}}), stored);
  EXPECT_EQ(answer_text("list_profiles"), "[" + stored + "]");
}

TEST_F(PageTextTest, LoggingSessionsTheirValuesAndTheLiveEvent) {
  const auto peer = tcp_peer();
  const auto connection = connect(*peer);
  const auto live = listen("log_data_point");
  const auto session =
      answer("start_logging",
             {{"connectionId", connection},
              {"registers",
               {{{"address", 0}, {"function_code", 3}, {"data_type", "Float32"}, {"label", "Tiny"}}}},
              {"intervalMs", 100},
              {"sessionName", "Page"}})
          .get<std::string>();
  const auto events = values_after(live);
  ASSERT_FALSE(events.empty()) << received();
  EXPECT_EQ(answer_text("stop_logging", {{"sessionId", session}}), "null");

  const auto first = Json::parse(events.front());
  const auto timestamp = std::to_string(first.at("timestamp").get<std::int64_t>());
  EXPECT_EQ(events.front(), R"({"address":0,"interpreted_value":)" + std::string(kTinyAsDouble) +
                                R"(,"label":"Tiny","raw_value":14119,"record_count":1,"session_id":")" +
                                session + R"(","timestamp":)" + timestamp + "}");

  Json listed;
  for (int attempt = 0; attempt < 100 && (listed.empty() || listed[0]["end_time"].is_null()); ++attempt) {
    std::this_thread::sleep_for(milliseconds(50));
    listed = answer("list_log_sessions");
  }
  ASSERT_FALSE(listed[0]["end_time"].is_null());
  const auto rows = answer("get_log_data", {{"sessionId", session}, {"limit", 1}});
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(answer_text("list_log_sessions"),
            R"([{"id":")" + session + R"(","name":"Page","start_time":)" +
                std::to_string(listed[0]["start_time"].get<std::int64_t>()) + R"(,"end_time":)" +
                std::to_string(listed[0]["end_time"].get<std::int64_t>()) + R"(,"record_count":)" +
                std::to_string(listed[0]["record_count"].get<std::uint32_t>()) +
                R"(,"connection_info":"TCP 127.0.0.1:)" + std::to_string(peer->port()) + R"("}])");
  EXPECT_EQ(answer_text("get_log_data", {{"sessionId", session}, {"limit", 1}}),
            R"([{"timestamp":)" + timestamp +
                R"(,"address":0,"fc":3,"raw_value":14119,"interpreted_value":)" + kTinyAsDouble +
                R"(,"label":"Tiny"}])");
}

TEST_F(PageTextTest, StoredValuesByteForByte) {
  {
    auto db = backend_.app().state<db::DbStateLock>()->lock();
    auto stored = db->db.execute(
        "INSERT INTO log_data (session_id, timestamp, address, fc, raw_value, interpreted_value, label) "
        "VALUES "
        "('pin', 1700000000000, 40001, 3, 17254, 230.5, 'Spanning L1'), "
        "('pin', 1700000000000, 70000, 259, -1, 2, 'wide \"quoted\" \\ back'), "
        "('pin', 1700000000100, 0, 4, 0, 1e-5, char(9) || 'tab' || char(10) || 'line' || char(1)), "
        "('pin', 1700000000100, 1, 1, 1, 1e20, 'Température °C'), "
        "('pin', 1700000000200, 2, 2, 0, -12.75, ''), "
        "('pin', 1700000000200, 3, 3, 5, 9e999, 'infinite'), "
        "('pin', 1700000000300, 4, 3, 6, -9e999, 'minus infinite'), "
        "('pin', 1700000000300, 5, 3, 7, 'text', 'unreadable'), "
        "('pin', 1700000000400, 6, 3, 8, 123456789.125, 'last'), "
        "('other', 1700000000200, 7, 3, 9, 1.0, 'other session')");
    ASSERT_TRUE(stored) << stored.error();
  }
  const std::string rows[] = {
      R"({"timestamp":1700000000000,"address":40001,"fc":3,"raw_value":17254,"interpreted_value":230.5,)"
      R"("label":"Spanning L1"})",
      R"({"timestamp":1700000000000,"address":4464,"fc":3,"raw_value":65535,"interpreted_value":2.0,)"
      R"("label":"wide \"quoted\" \\ back"})",
      R"({"timestamp":1700000000100,"address":0,"fc":4,"raw_value":0,"interpreted_value":0.00001,)"
      R"("label":"\ttab\nline\u0001"})",
      R"({"timestamp":1700000000100,"address":1,"fc":1,"raw_value":1,"interpreted_value":1e20,)"
      R"("label":"Température °C"})",
      R"({"timestamp":1700000000200,"address":2,"fc":2,"raw_value":0,"interpreted_value":-12.75,"label":""})",
      R"({"timestamp":1700000000200,"address":3,"fc":3,"raw_value":5,"interpreted_value":null,)"
      R"("label":"infinite"})",
      R"({"timestamp":1700000000300,"address":4,"fc":3,"raw_value":6,"interpreted_value":null,)"
      R"("label":"minus infinite"})",
      R"({"timestamp":1700000000400,"address":6,"fc":3,"raw_value":8,"interpreted_value":123456789.125,)"
      R"("label":"last"})",
  };
  const auto array = [&](std::size_t first, std::size_t count) {
    std::string text = "[";
    for (std::size_t i = first; i < first + count; ++i)
      text += (i > first ? "," : "") + rows[i];
    return text + "]";
  };
  EXPECT_EQ(answer_text("get_log_data", {{"sessionId", "pin"}}), array(0, 8));
  EXPECT_EQ(
      answer_text(
          "get_log_data",
          {{"sessionId", "pin"}, {"startTime", 1700000000100}, {"endTime", 1700000000300}, {"limit", 3}}),
      array(2, 3));
  EXPECT_EQ(answer_text("get_log_data", {{"sessionId", "none"}}), "[]");
}

TEST_F(PageTextTest, TheFourScanEvents) {
  const auto peer = tcp_peer();
  peer->set_behaviour([](const PeerRequest& request) {
    return request.address == 0 ? PeerReply::exception(2) : PeerReply::normal();
  });
  connect(*peer);
  const auto results = listen("scan_result");
  const auto errors = listen("scan_error");
  const auto progress = listen("scan_progress");
  const auto complete = listen("scan_complete");
  // Address 0 is read alone (batches of one), so its exception is reported.
  EXPECT_EQ(answer_text("scan_registers",
                        {{"functionCodes", {3}}, {"startAddress", 0}, {"endAddress", 2}, {"batchSize", 1}}),
            "null");
  EXPECT_THAT(values_after(errors), ElementsAre(R"({"function_code":3,"address":0,"exception_code":2})"));
  EXPECT_THAT(values_after(results, 2),
              ElementsAre(R"({"function_code":3,"address":1,"value":50604,"data_type_hint":"UInt16"})",
                          R"({"function_code":3,"address":2,"value":7,"data_type_hint":"UInt16"})"));
  EXPECT_THAT(values_after(progress, 3),
              ElementsAre(R"({"function_code":3,"scanned":1,"total":3,"percent":33.333336,"found_count":0})",
                          R"({"function_code":3,"scanned":2,"total":3,"percent":66.66667,"found_count":1})",
                          R"({"function_code":3,"scanned":3,"total":3,"percent":100.0,"found_count":2})"));
  EXPECT_THAT(values_after(complete), ElementsAre(R"({"function_code":3,"total_found":2})"));
}

TEST_F(PageTextTest, DiscoveryEventsOfBothDiscoveries) {
  const auto host = tcp_peer("127.41.7.1");
  const auto found = listen("discovery_result");
  const auto progress = listen("discovery_progress");
  EXPECT_EQ(answer_text("scan_tcp_network", {{"ipRangeStart", "127.41.7.1"},
                                             {"ipRangeEnd", "127.41.7.3"},
                                             {"port", host->port()},
                                             {"timeoutMs", 300}}),
            "null");
  const auto hosts = values_after(found);
  ASSERT_EQ(hosts.size(), 1U);
  EXPECT_TRUE(std::regex_match(
      hosts.front(),
      std::regex(R"(\{"ip":"127\.41\.7\.1","port":)" + std::to_string(host->port()) +
                 R"(,"responded":true,"slave_id":1,"exception_code":null,"response_time_ms":\d+\})")))
      << hosts.front();
  EXPECT_THAT(values_after(progress, 3),
              UnorderedElementsAre(R"({"scanned":1,"total":3,"percent":33.333336})",
                                   R"({"scanned":2,"total":3,"percent":66.66667})",
                                   R"({"scanned":3,"total":3,"percent":100.0})"));

  auto line = LibmodbusPeer::rtu(1);
  ASSERT_TRUE(line) << line.error();
  EXPECT_EQ(answer_text("scan_rtu_slaves", {{"portName", (*line)->client_path()},
                                            {"baudRate", 19200},
                                            {"parity", "None"},
                                            {"stopBits", 1},
                                            {"startId", 1},
                                            {"endId", 1},
                                            {"timeoutMs", 300}}),
            "null");
  const auto slaves = values_after(found, 2);
  ASSERT_EQ(slaves.size(), 2U);
  EXPECT_TRUE(std::regex_match(
      slaves.back(),
      std::regex(R"(\{"slave_id":1,"responded":true,"exception_code":null,"response_time_ms":\d+\})")))
      << slaves.back();
  EXPECT_EQ(values_after(progress, 4).back(), R"({"scanned":1,"total":1,"percent":100.0})");
}

}  // namespace
}  // namespace korvane::testing
