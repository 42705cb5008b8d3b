/*
 * Checks how a ConnectionProfile is read from and written to JSON. Reading has two ways in,
 * straight from text and from a parsed Json value, and the tables run the same input through both,
 * expecting equal profiles or matching error messages. Only the text reader knows positions, so
 * only its messages end in a line and column. Inputs start from a minimal or a full record text
 * and change single members; two functions give the profiles those texts stand for, so text and
 * profile must be changed together.
 */
#include "commands/templates/connection_profile.hpp"

#include <gtest/gtest.h>

#include "json/value.hpp"
#include <string>

#include "record_text.hpp"

namespace korvane::templates {
namespace {

using json_test::after;
using json_test::ObjectText;
using logging::RegisterConfig;
using Json = json::Json;

// Holds only the four required members. Values are raw JSON, so a string brings its own quotes.
// The registers come last, and several fault cases rely on that by looking for "[]}" at the end.
ObjectText minimal_text() {
  return ObjectText(
      {{"name", R"("Meter")"}, {"conn_type", R"("tcp")"}, {"slave_id", "1"}, {"registers", "[]"}});
}

// Lists the eleven members in the record's field order. The array form has no names to go by, so
// its case reads correctly only in this order.
ObjectText full_text() {
  return ObjectText(
      {{"id", R"("p-1")"},
       {"name", R"("Kast 3")"},
       {"conn_type", R"("rtu")"},
       {"tcp_ip", R"("127.0.0.1")"},
       {"tcp_port", "502"},
       {"rtu_port", R"("/dev/ttyUSB0")"},
       {"rtu_baud", "19200"},
       {"rtu_parity", R"("Even")"},
       {"rtu_stop_bits", "2"},
       {"slave_id", "7"},
       {"registers", R"([{"address":40001,"function_code":3,"data_type":"Int16","label":"P"}])"}});
}

// The counterpart of minimal_text. Fields not named here keep their defaults: the optional ones
// are absent and the register list is empty.
ConnectionProfile minimal() {
  return ConnectionProfile{.name = "Meter", .conn_type = "tcp", .slave_id = 1};
}

// The counterpart of full_text, with a value in each field so that a reader or writer that drops
// one is noticed.
ConnectionProfile full() {
  return ConnectionProfile{.id = "p-1",
                           .name = "Kast 3",
                           .conn_type = "rtu",
                           .tcp_ip = "127.0.0.1",
                           .tcp_port = 502,
                           .rtu_port = "/dev/ttyUSB0",
                           .rtu_baud = 19200,
                           .rtu_parity = "Even",
                           .rtu_stop_bits = 2,
                           .slave_id = 7,
                           .registers = {RegisterConfig{40001, 3, "Int16", "P"}}};
}

struct ReadCase {
  // Becomes part of the test's name, so it must be unique within the table and free of blanks and
  // punctuation.
  std::string label;
  std::string text;
  ConnectionProfile expected;
};

class ProfileReads : public testing::TestWithParam<ReadCase> {};

// The text form and the value form of the same text read the same profile.
TEST_P(ProfileReads, FromTextAndFromValue) {
  auto from_text = parse_profile_json(GetParam().text);
  ASSERT_TRUE(from_text.ok()) << from_text.error();
  EXPECT_EQ(*from_text, GetParam().expected);
  // The text is parsed first, so a case in this table must be valid JSON as a whole.
  auto from_value = profile_from_json_value(Json::parse(GetParam().text));
  ASSERT_TRUE(from_value.ok()) << from_value.error();
  EXPECT_EQ(*from_value, GetParam().expected);
}

// Takes the profile by value and returns the altered copy, so a case states only how it differs
// from its base.
ConnectionProfile changed(ConnectionProfile profile, auto change) {
  change(profile);
  return profile;
}

// Null and a missing member mean the same for an optional field, and unknown members are skipped
// whatever they hold. A record may also be an array of its eleven values in field order, with null
// for an absent one; a register inside it may take that form too.
INSTANTIATE_TEST_SUITE_P(
    Variants, ProfileReads,
    testing::Values(
        ReadCase{"OnlyTheRequiredFields", minimal_text().text(), minimal()},
        ReadCase{
            "NullAndAbsentAreTheSame",
            minimal_text().with("id", "null").with("tcp_port", "null").with("rtu_stop_bits", "null").text(),
            minimal()},
        ReadCase{"EveryField", full_text().text(), full()},
        ReadCase{"ExtraMembersAreSkipped", full_text().with("comment", R"({"x":[1,{"y":null}]})").text(),
                 full()},
        ReadCase{"TheArrayForm", full_text().array_text(), full()},
        ReadCase{"TheArrayFormWithNulls", R"([null,"Meter","tcp",null,null,null,null,null,null,1,[]])",
                 minimal()},
        ReadCase{"ARegisterInArrayForm", full_text().with("registers", R"([[40001,3,"Int16","P"]])").text(),
                 full()},
        ReadCase{"TheLargestValues",
                 minimal_text()
                     .with("tcp_port", "65535")
                     .with("rtu_baud", "4294967295")
                     .with("rtu_stop_bits", "255")
                     .with("slave_id", "255")
                     .text(),
                 changed(minimal(),
                         [](ConnectionProfile& p) {
                           // These are the largest values of 16, 32 and 8 bits. One more is
                           // refused among the faults below: 65536 for the port, 4294967296 for
                           // the baud rate and 256 for the slave id.
                           p.tcp_port = 65535;
                           p.rtu_baud = 4294967295U;
                           p.rtu_stop_bits = 255;
                           p.slave_id = 255;
                         })},
        ReadCase{"EmptyTextsAreTexts", minimal_text().with("id", R"("")").with("name", R"("")").text(),
                 changed(minimal(),
                         [](ConnectionProfile& p) {
                           // An empty id is present, which differs from the absent id that null
                           // gives.
                           p.id = "";
                           p.name = "";
                         })}),
    [](const auto& info) { return info.param.label; });

struct FaultCase {
  std::string label;
  std::string text;
  std::string text_error;
  // The message without a position. Left empty, it keeps the case away from the value reader.
  std::string value_error;
};

class ProfileFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(ProfileFaults, FailWithTheReadersText) {
  auto from_text = parse_profile_json(GetParam().text);
  ASSERT_FALSE(from_text.ok());
  EXPECT_EQ(from_text.error(), GetParam().text_error);
  // Some faults exist only in text: no value at all, a repeated key, or characters after the
  // record.
  if (GetParam().value_error.empty()) return;
  auto from_value = profile_from_json_value(Json::parse(GetParam().text));
  ASSERT_FALSE(from_value.ok());
  EXPECT_EQ(from_value.error(), GetParam().value_error);
}

// A fault of one member: the same message from both readers, placed after `marker` in the text.
FaultCase member_fault(std::string label, const std::string& text, const std::string& message,
                       const std::string& marker) {
  // The marker has to end where the reader notices the fault. For port 65536 that is the last
  // digit; for a register without its label it is the register's closing brace, as only then is
  // the field known to be missing.
  return {std::move(label), text, message + after(text, marker), message};
}

// For faults noticed at the closing bracket, such as a missing field: "{}" fails at column 2, its
// size. This holds only while the text is a single line with nothing after the record.
FaultCase closing_fault(std::string label, const std::string& text, const std::string& message) {
  return {std::move(label), text, message + " at line 1 column " + std::to_string(text.size()), message};
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ProfileFaults,
    testing::Values(
        FaultCase{"EmptyText", "", "EOF while parsing a value at line 1 column 0", ""},
        FaultCase{"OnlyWhiteSpace", "  \n ", "EOF while parsing a value at line 2 column 1", ""},
        closing_fault("EmptyObject", "{}", "missing field `name`"),
        FaultCase{"NotARecord", R"("profile")",
                  "invalid type: string \"profile\", expected struct ConnectionProfile at line 1 column 9",
                  "invalid type: string \"profile\", expected struct ConnectionProfile"},
        FaultCase{"ABoolean", "false",
                  "invalid type: boolean `false`, expected struct ConnectionProfile at line 1 column 5",
                  "invalid type: boolean `false`, expected struct ConnectionProfile"},
        member_fault("NameNull", minimal_text().with("name", "null").text(),
                     "invalid type: null, expected a string", R"("name":null)"),
        closing_fault("RegistersMissing", minimal_text().without("registers").text(),
                      "missing field `registers`"),
        member_fault("RegistersNull", minimal_text().with("registers", "null").text(),
                     "invalid type: null, expected a sequence", R"("registers":null)"),
        closing_fault("ConnTypeBeforeSlaveId", minimal_text().without("slave_id").without("conn_type").text(),
                      "missing field `conn_type`"),
        closing_fault("ANameInCapitalsIsAnotherKey", minimal_text().renamed("name", "Name").text(),
                      "missing field `name`"),
        member_fault("TcpPort65536", minimal_text().with("tcp_port", "65536").text(),
                     "invalid value: integer `65536`, expected u16", "65536"),
        member_fault("TcpPort70000", minimal_text().with("tcp_port", "70000").text(),
                     "invalid value: integer `70000`, expected u16", "70000"),
        member_fault("TcpPortMinusOne", minimal_text().with("tcp_port", "-1").text(),
                     "invalid value: integer `-1`, expected u16", "-1"),
        member_fault("TcpPortWithPoint", minimal_text().with("tcp_port", "502.0").text(),
                     "invalid type: floating point `502.0`, expected u16", "502.0"),
        member_fault("SlaveId256", minimal_text().with("slave_id", "256").text(),
                     "invalid value: integer `256`, expected u8", "256"),
        member_fault("SlaveIdAsText", minimal_text().with("slave_id", R"("1")").text(),
                     "invalid type: string \"1\", expected u8", R"("slave_id":"1")"),
        member_fault("RtuBaudBeyond32Bits", minimal_text().with("rtu_baud", "4294967296").text(),
                     "invalid value: integer `4294967296`, expected u32", "4294967296"),
        member_fault("StopBitsAsBoolean", minimal_text().with("rtu_stop_bits", "true").text(),
                     "invalid type: boolean `true`, expected u8", "true"),
        member_fault("OneRegisterLacksAField",
                     minimal_text()
                         .with("registers", R"([{"address":1,"function_code":3,"data_type":"UInt16"}])")
                         .text(),
                     "missing field `label`", R"("UInt16"})"),
        closing_fault("TenValues", R"([null,"Meter","tcp",null,null,null,null,null,null,1])",
                      "invalid length 10, expected struct ConnectionProfile with 11 elements"),
        FaultCase{"TwelveValues", R"([null,"Meter","tcp",null,null,null,null,null,null,1,[],null])",
                  "trailing characters" +
                      after(R"([null,"Meter","tcp",null,null,null,null,null,null,1,[],null])", "[],n"),
                  "invalid length 12, expected fewer elements in array"},
        FaultCase{"DuplicateName", minimal_text().appended("name", R"("x")").text(),
                  "duplicate field `name`" +
                      after(minimal_text().appended("name", R"("x")").text(), R"([],"name")"),
                  ""},
        FaultCase{"FollowedByASecondObject", minimal_text().text() + " {}",
                  "trailing characters" + after(minimal_text().text() + " {}", "[]} {"), ""},
        FaultCase{"FollowedByAComma", minimal_text().text() + ",",
                  "trailing characters" + after(minimal_text().text() + ",", "[]},"), ""}),
    [](const auto& info) { return info.param.label; });

TEST(ProfileReading, WhiteSpaceMayFollowTheRecord) {
  // Blanks, tabs and line ends are accepted on both sides of the record, whereas a comma or a
  // second object after it is a fault.
  auto read = parse_profile_json("\t" + minimal_text().text() + " \r\n\t ");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(*read, minimal());
}

// Compared byte for byte: two blanks per level, members in field order and no line end after the
// last brace.
constexpr const char* kFullPretty = R"({
  "id": "p-1",
  "name": "Kast 3",
  "conn_type": "rtu",
  "tcp_ip": "127.0.0.1",
  "tcp_port": 502,
  "rtu_port": "/dev/ttyUSB0",
  "rtu_baud": 19200,
  "rtu_parity": "Even",
  "rtu_stop_bits": 2,
  "slave_id": 7,
  "registers": [
    {
      "address": 40001,
      "function_code": 3,
      "data_type": "Int16",
      "label": "P"
    }
  ]
})";

// Absent fields are written out as null rather than left out, so the output has all eleven
// members. An empty register list stays "[]" on its line in the pretty form too.
TEST(ProfileWriting, AbsentOptionalFieldsAreWrittenAsNull) {
  EXPECT_EQ(profile_to_json(minimal()),
            R"({"id":null,"name":"Meter","conn_type":"tcp","tcp_ip":null,"tcp_port":null,"rtu_port":null,)"
            R"("rtu_baud":null,"rtu_parity":null,"rtu_stop_bits":null,"slave_id":1,"registers":[]})");
  EXPECT_EQ(profile_to_pretty_json(minimal()),
            "{\n  \"id\": null,\n  \"name\": \"Meter\",\n  \"conn_type\": \"tcp\",\n  \"tcp_ip\": null,\n"
            "  \"tcp_port\": null,\n  \"rtu_port\": null,\n  \"rtu_baud\": null,\n  \"rtu_parity\": null,\n"
            "  \"rtu_stop_bits\": null,\n  \"slave_id\": 1,\n  \"registers\": []\n}");
}

TEST(ProfileWriting, PrettyFormNestsTheRegisters) {
  EXPECT_EQ(profile_to_pretty_json(full()), kFullPretty);
}

TEST(ProfileWriting, TextsAreEscapedOnlyWhereJsonNeeds) {
  auto profile = minimal();
  // The quotes and the line break need escapes, while the UTF-8 bytes must pass through unchanged.
  profile.name = "Kast \"A\"\nWarmtepomp \xc3\xa9\xc3\xa9n";
  // The backslash must come out doubled, and the slash must stay as it is.
  profile.rtu_port = "COM3/\\x";
  const auto compact = profile_to_json(profile);
  // The expected text is in two pieces because a raw literal does not interpret \x escapes; the
  // bytes of the accented letters need an ordinary one.
  EXPECT_NE(compact.find(R"("name":"Kast \"A\"\nWarmtepomp )"
                         "\xc3\xa9\xc3\xa9n\""),
            std::string::npos)
      << compact;
  EXPECT_NE(compact.find(R"("rtu_port":"COM3/\\x")"), std::string::npos) << compact;
}

// Ties writers and readers together: whatever either writer produces, both ways of reading must
// turn back into an equal profile, with the optional fields absent as well as filled.
TEST(ProfileRoundTrip, EveryFormReadsBackTheSameProfile) {
  for (const auto& profile : {minimal(), full()}) {
    for (const auto& text : {profile_to_json(profile), profile_to_pretty_json(profile)}) {
      auto from_text = parse_profile_json(text);
      ASSERT_TRUE(from_text.ok()) << from_text.error();
      EXPECT_EQ(*from_text, profile);
      // Goes through the generic read_value here, where the tables above call
      // profile_from_json_value.
      auto from_value = json::read_value<ConnectionProfile>(Json::parse(text));
      ASSERT_TRUE(from_value.ok()) << from_value.error();
      EXPECT_EQ(*from_value, profile);
    }
    // Converting the profile directly to a Json must give the same value as parsing its written
    // text, so the two ways of writing cannot drift apart.
    EXPECT_EQ(Json(profile), Json::parse(profile_to_json(profile)));
  }
}

}  // namespace
}  // namespace korvane::templates
