#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "backend.hpp"
#include "app/lib.hpp"
#include "platform/command_args.hpp"

namespace korvane {
namespace {

using testing::Backend;
using testing::Json;

struct DispatchCase {
  std::string label;
  std::string command;
  Json args;
  bool succeeds;
  Json expected;  // the value, or the error text
};

void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.command << " " << c.args.dump(); }

class Dispatch : public ::testing::TestWithParam<DispatchCase> {
 protected:
  static Backend& backend() {
    static Backend* instance = new Backend();
    return *instance;
  }
};

TEST_P(Dispatch, AnswersAsTheChannelShould) {
  const auto& c = GetParam();
  auto result = backend().call(c.command, c.args);
  ASSERT_EQ(result.ok(), c.succeeds) << (result.ok() ? result.value().dump() : result.error());
  if (c.succeeds) {
    EXPECT_EQ(result.value(), c.expected);
  } else {
    EXPECT_EQ(result.error(), c.expected.get<std::string>());
  }
}

const std::string kUnusual = "Zoë \"O'Brien\" <b>&amp;</b>\n\t\\ 😀 {}";

INSTANTIATE_TEST_SUITE_P(
    Cases, Dispatch,
    ::testing::Values(
        DispatchCase{"GreetPutsTheNameInUnchanged", "greet", {{"name", "Ada"}}, true,
                     "Hello, Ada! Welcome to Korvane Diagnostics."},
        DispatchCase{"GreetWithAnEmptyName", "greet", {{"name", ""}}, true,
                     "Hello, ! Welcome to Korvane Diagnostics."},
        DispatchCase{"GreetWithAnUnusualName", "greet", {{"name", kUnusual}}, true,
                     "Hello, " + kUnusual + "! Welcome to Korvane Diagnostics."},
        DispatchCase{"GreetIgnoresKeysNotInTheTable", "greet", {{"name", "Ada"}, {"extra", 1}}, true,
                     "Hello, Ada! Welcome to Korvane Diagnostics."},
        DispatchCase{"NamesDifferingInCaseAreNotFound", "Greet", {{"name", "Ada"}}, false,
                     "command Greet not found"},
        DispatchCase{"APrefixOfANameIsNotFound", "read_register", Json::object(), false,
                     "command read_register not found"},
        DispatchCase{"ALongerNameIsNotFound", "greets", {{"name", "Ada"}}, false, "command greets not found"},
        DispatchCase{"AMissingKeyNamesCommandAndKey", "read_registers",
                     {{"functionCode", 3}, {"startAddress", 0}}, false,
                     "invalid args `count` for command `read_registers`: command read_registers missing "
                     "required key count"},
        DispatchCase{"TheFirstFailingArgumentInTableOrderIsReported", "read_registers", {{"count", "x"}}, false,
                     "invalid args `functionCode` for command `read_registers`: command read_registers missing "
                     "required key functionCode"},
        DispatchCase{"APortAboveU16IsOutOfRange", "connect_tcp",
                     {{"ip", "127.0.0.1"}, {"port", 70000}, {"slaveId", 1}}, false,
                     "invalid args `port` for command `connect_tcp`: invalid value: integer `70000`, expected u16"},
        DispatchCase{"ANegativePortIsOutOfRange", "connect_tcp",
                     {{"ip", "127.0.0.1"}, {"port", -1}, {"slaveId", 1}}, false,
                     "invalid args `port` for command `connect_tcp`: invalid value: integer `-1`, expected u16"},
        DispatchCase{"AFractionForAnIntegerIsAWrongType", "read_registers",
                     {{"functionCode", 3}, {"startAddress", 0}, {"count", 2.5}}, false,
                     "invalid args `count` for command `read_registers`: invalid type: floating point `2.5`, "
                     "expected u16"},
        DispatchCase{"AnExponentForAnIntegerIsAWrongType", "read_registers",
                     {{"functionCode", 3}, {"startAddress", Json::parse("1e2")}, {"count", 1}}, false,
                     "invalid args `startAddress` for command `read_registers`: invalid type: floating point "
                     "`100.0`, expected u16"},
        DispatchCase{"NullForARequiredArgumentIsAWrongType", "greet", {{"name", nullptr}}, false,
                     "invalid args `name` for command `greet`: invalid type: null, expected a string"},
        DispatchCase{"ANumberForTextIsAWrongType", "greet", {{"name", 5}}, false,
                     "invalid args `name` for command `greet`: invalid type: integer `5`, expected a string"},
        DispatchCase{"ABooleanNeedsJsonTrueOrFalse", "write_single_coil", {{"address", 1}, {"value", 1}}, false,
                     "invalid args `value` for command `write_single_coil`: invalid type: integer `1`, expected a "
                     "boolean"},
        DispatchCase{"EveryArrayElementMustConvert", "write_multiple_registers",
                     {{"address", 0}, {"values", {1, 2, 65536}}}, false,
                     "invalid args `values` for command `write_multiple_registers`: invalid value: integer "
                     "`65536`, expected u16"},
        DispatchCase{"AnArrayArgumentNeedsAnArray", "scan_registers",
                     {{"functionCodes", 3}, {"startAddress", 0}, {"endAddress", 1}, {"batchSize", 1}}, false,
                     "invalid args `functionCodes` for command `scan_registers`: invalid type: integer `3`, "
                     "expected a sequence"},
        DispatchCase{"AnOptionalArgumentStillChecksItsType", "read_registers",
                     {{"functionCode", 3}, {"startAddress", 0}, {"count", 1}, {"connectionId", 5}}, false,
                     "invalid args `connectionId` for command `read_registers`: invalid type: integer `5`, "
                     "expected a string"},
        DispatchCase{"AnI64BeyondItsRangeIsOutOfRange", "get_log_data",
                     {{"sessionId", "s"}, {"startTime", Json(18446744073709551615ull)}}, false,
                     "invalid args `startTime` for command `get_log_data`: invalid value: integer "
                     "`18446744073709551615`, expected i64"}),
    [](const auto& info) { return info.param.label; });

TEST(DispatchOptional, AMissingOptionalKeyAndNullMeanTheSame) {
  Backend backend;
  Json base = {{"functionCode", 3}, {"startAddress", 0}, {"count", 1}};
  Json with_null = base;
  with_null["connectionId"] = nullptr;
  auto missing = backend.call("read_registers", base);
  auto null = backend.call("read_registers", with_null);
  ASSERT_FALSE(missing.ok());
  ASSERT_FALSE(null.ok());
  EXPECT_EQ(missing.error(), null.error());
  EXPECT_EQ(missing.error().find("invalid args"), std::string::npos) << missing.error();
}

TEST(DispatchState, AStateThatIsNotRegisteredNamesParameterAndCommand) {
  platform::App bare;
  auto answered = std::make_shared<std::promise<platform::CommandResult>>();
  platform::invoke_command(bare, app::dispatch_command,
                           {"stop_scan", Json::object(), [answered](platform::CommandResult r) {
                              answered->set_value(std::move(r));
                            }});
  auto answer = answered->get_future();
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  auto result = answer.get();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().rfind("state not managed for field `scanState` on command `stop_scan`", 0), 0u)
      << result.error();
}

}  // namespace
}  // namespace korvane
