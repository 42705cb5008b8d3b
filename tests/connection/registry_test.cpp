// The registry through the dispatcher: links listed, the current link, status and disconnect.

#include <gtest/gtest.h>

#include <regex>

#include "command_peers.hpp"

namespace korvane::connection_tests {
namespace {

// Two devices told apart by holding register 0.
class RegistryTest : public ::testing::Test {
 protected:
  // No link is opened here, because some tests need an empty registry and the others depend on the
  // order in which links are opened.
  void SetUp() override {
    first_ = filled_libmodbus_tcp();
    second_ = filled_libmodbus_tcp();
    first_->set_holding_registers(0, {111});
    second_->set_holding_registers(0, {222});
  }

  // Opening a link also makes it current, so calling connect_first and then connect_second leaves
  // the second one current.
  std::string connect_first() { return open_link(backend_, "connect_tcp", tcp_args(first_->port())); }
  std::string connect_second() { return open_link(backend_, "connect_tcp", tcp_args(second_->port())); }

  // Ids are sorted because the tests do not rely on the order in which links are listed; compare
  // the result with sorted().
  Json listed_ids() {
    auto listed = backend_.call("list_connections");
    EXPECT_TRUE(listed) << listed.error();
    std::vector<std::string> ids;
    for (const auto& info : *listed)
      ids.push_back(info["id"].get<std::string>());
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  static Json sorted(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  Backend backend_;
  std::unique_ptr<test_peers::LibmodbusPeer> first_;
  std::unique_ptr<test_peers::LibmodbusPeer> second_;
};

TEST_F(RegistryTest, WithoutLinksNothingIsCurrentAndNothingFails) {
  EXPECT_TRUE(answers(backend_.call("list_connections"), Json::array()));
  EXPECT_TRUE(answers(backend_.call("get_connection_status"), "disconnected"));
  // Disconnecting with nothing connected succeeds, whether the id is left out or null.
  EXPECT_TRUE(answers(backend_.call("disconnect"), nullptr));
  EXPECT_TRUE(answers(backend_.call("disconnect", {{"connectionId", nullptr}}), nullptr));
  EXPECT_TRUE(fails_with(backend_.call("read_registers", read_args(3, 0, 1)), "No active connection"));
  // Without a link the missing link is reported before the function code is looked at.
  EXPECT_TRUE(fails_with(backend_.call("read_registers", read_args(5, 0, 1)), "No active connection"));
  EXPECT_TRUE(fails_with(backend_.call("write_single_coil", {{"address", 0}, {"value", true}}),
                         "No active connection"));
  // An empty id still counts as a given id, so it is looked up and not found; only a missing or
  // null id leads to "No active connection".
  EXPECT_TRUE(fails_with(backend_.call("read_registers", read_args(3, 0, 1, "")), "Connection not found"));
}

TEST_F(RegistryTest, ALinkIsListedInItsListedFormAndBecomesCurrent) {
  const auto id = connect_first();
  // The pattern is a lowercase version 4 UUID: the third group starts with the version digit 4,
  // the fourth with a variant digit from 8 to b.
  EXPECT_TRUE(
      std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << id;
  // The whole object is compared, so an added, missing or renamed field fails the test too.
  const Json info{{"id", id},
                  {"conn_type", "tcp"},
                  {"details", "127.0.0.1:" + std::to_string(first_->port())},
                  {"slave_id", 1},
                  {"status", "connected"}};
  EXPECT_TRUE(answers(backend_.call("list_connections"), Json::array({info})));
  EXPECT_TRUE(answers(backend_.call("get_connection_status"), "connected"));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 0, 1)), {111}));
}

TEST_F(RegistryTest, TheSecondLinkBecomesCurrentAndTheFirstStaysUsable) {
  const auto first = connect_first();
  const auto second = connect_second();
  EXPECT_NE(first, second);
  EXPECT_EQ(listed_ids(), sorted({first, second}));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 0, 1)), {222}));
  // An explicit null must pick the current link just as leaving the id out does.
  EXPECT_TRUE(answers(
      backend_.call("read_registers",
                    {{"functionCode", 3}, {"startAddress", 0}, {"count", 1}, {"connectionId", nullptr}}),
      {222}));
  // The first link is no longer current but still answers with its own 111 when named.
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 0, 1, first)), {111}));
}

TEST_F(RegistryTest, DisconnectingTheOtherLinkLeavesTheCurrentOneCurrent) {
  const auto first = connect_first();
  const auto second = connect_second();
  // Naming the id removes that link alone; the current link is a separate choice and stays on the
  // second.
  EXPECT_TRUE(answers(backend_.call("disconnect", {{"connectionId", first}}), nullptr));
  EXPECT_EQ(listed_ids(), sorted({second}));
  EXPECT_TRUE(answers(backend_.call("get_connection_status"), "connected"));
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 0, 1)), {222}));
  EXPECT_TRUE(fails_with(backend_.call("read_registers", read_args(3, 0, 1, first)), "Connection not found"));
}

TEST_F(RegistryTest, DisconnectingTheCurrentLinkMakesNoOtherCurrent) {
  const auto first = connect_first();
  const auto second = connect_second();
  // Without an id the current link is dropped, here the second as it was opened last.
  EXPECT_TRUE(answers(backend_.call("disconnect"), nullptr));
  EXPECT_EQ(listed_ids(), sorted({first}));
  // The status speaks for the current link only, so it reads "disconnected" although the first
  // link is still open and listed.
  EXPECT_TRUE(answers(backend_.call("get_connection_status"), "disconnected"));
  EXPECT_TRUE(fails_with(backend_.call("read_registers", read_args(3, 0, 1)), "No active connection"));
  EXPECT_TRUE(fails_with(backend_.call("write_single_register", {{"address", 0}, {"value", 1}}),
                         "No active connection"));
  EXPECT_TRUE(
      fails_with(backend_.call("read_registers", read_args(3, 0, 1, second)), "Connection not found"));
  // The remaining link is not promoted, yet it works as long as the caller names it.
  EXPECT_TRUE(answers(backend_.call("read_registers", read_args(3, 0, 1, first)), {111}));
}

TEST_F(RegistryTest, DisconnectingAnUnknownIdChangesNothing) {
  const auto first = connect_first();
  // The last value is a real id plus a space: if ids were trimmed, the first link would be
  // dropped. The empty text must not be taken for "the current link" either.
  for (const Json& unknown : {Json("no-such-link"), Json(""), Json(first + " ")}) {
    EXPECT_TRUE(answers(backend_.call("disconnect", {{"connectionId", unknown}}), nullptr)) << unknown;
  }
  // The answer is null whether or not a link was removed, so only the list and the status can show
  // that nothing changed.
  EXPECT_EQ(listed_ids(), sorted({first}));
  EXPECT_TRUE(answers(backend_.call("get_connection_status"), "connected"));
}

TEST_F(RegistryTest, AnIdIsMatchedExactlyAndTheEmptyIdNeverMeansTheCurrentLink) {
  const auto first = connect_first();
  std::string upper = first;
  // The parameter is unsigned char because toupper is undefined for negative values other than
  // EOF.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  // Three near misses: the empty id, the real id in capitals, and the real id without its first
  // character. The link is current throughout, so falling back to it would show up as a success.
  for (const auto& other : {std::string(), upper, first.substr(1)}) {
    EXPECT_TRUE(
        fails_with(backend_.call("read_registers", read_args(3, 0, 1, other)), "Connection not found"))
        << other;
    EXPECT_TRUE(fails_with(
        backend_.call("write_multiple_registers", {{"address", 0}, {"values", {1}}, {"connectionId", other}}),
        "Connection not found"))
        << other;
  }
  // Read from the device itself: had one of the refused writes gone through, register 0 would hold
  // 1.
  EXPECT_EQ(first_->holding_registers(0, 1), std::vector<std::uint16_t>{111});
}

}  // namespace
}  // namespace korvane::connection_tests
