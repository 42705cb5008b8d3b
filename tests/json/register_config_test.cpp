/*
 * Checks how lists of RegisterConfig records are read from JSON text, read from an already parsed
 * Json value, and written back as text. Good input must give equal records, and most of it goes
 * through both readers. The parameterized faults expect the same message from both, with a line
 * and column added for text alone; `after` works out that column from a marker in the input. The
 * last test holds faults of the text, one of which the value reader words differently.
 */
#include "commands/logging/register_config.hpp"

#include <gtest/gtest.h>

#include "json/value.hpp"
#include <string>
#include <vector>

#include "record_text.hpp"

namespace korvane::logging {
namespace {

using json_test::after;
using Json = json::Json;

TEST(RegisterConfigJson, KeysInAnyOrderAndExtraKeysReadAsTheSameRecord) {
  const RegisterConfig expected{40001, 3, "Int16", "Vermogen"};
  // `unit` and the nested `scale` in the third text are no fields of the record and are skipped
  // whole; the fourth text gives the four values by position, in the order of the fields.
  for (
      const std::string text :
      {R"({"address":40001,"function_code":3,"data_type":"Int16","label":"Vermogen"})",
       R"({"label":"Vermogen","data_type":"Int16","function_code":3,"address":40001})",
       R"({"unit":"W","address":40001,"scale":[1,{"x":null}],"function_code":3,"data_type":"Int16","label":"Vermogen"})",
       R"([40001,3,"Int16","Vermogen"])"}) {
    auto from_text = json::parse_text<RegisterConfig>(text);
    ASSERT_TRUE(from_text.ok()) << text << ": " << from_text.error();
    EXPECT_EQ(*from_text, expected);
    auto from_value = json::read_value<RegisterConfig>(Json::parse(text));
    ASSERT_TRUE(from_value.ok()) << text << ": " << from_value.error();
    EXPECT_EQ(*from_value, expected);
    EXPECT_EQ(register_configs_to_json({*from_text}),
              R"([{"address":40001,"function_code":3,"data_type":"Int16","label":"Vermogen"}])");
  }
}

// Reading checks JSON types and integer widths, not meaning: 65535 and 255 are the largest u16 and
// u8, an empty label and either spelling of the data type pass, and the repeated record stays in
// the list twice.
TEST(RegisterConfigJson, ValuesTheLoggingTaskSkipsAreStillRecords) {
  auto read = parse_register_configs_json(
      R"([{"address":65535,"function_code":255,"data_type":"float32","label":""},)"
      R"({"address":0,"function_code":5,"data_type":"Float32","label":"x"},)"
      R"({"address":0,"function_code":5,"data_type":"Float32","label":"x"}])");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(*read, (std::vector<RegisterConfig>{
                       {65535, 255, "float32", ""}, {0, 5, "Float32", "x"}, {0, 5, "Float32", "x"}}));
}

TEST(RegisterConfigJson, AnEmptyListIsValid) {
  auto read = parse_register_configs_json(" [ ] ");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_TRUE(read->empty());
  EXPECT_EQ(register_configs_to_json({}), "[]");
  auto argument = json::read_value<std::vector<RegisterConfig>>(Json::array());
  ASSERT_TRUE(argument.ok());
  EXPECT_TRUE(argument->empty());
}

struct FieldFault {
  // Becomes the suffix of the test's name, so gtest needs it unique and without blanks or
  // punctuation.
  std::string label;
  // Raw JSON of the second list element; it has to be well-formed, since the test also parses the
  // list into a value.
  std::string element;
  std::string message;
  // Text that ends where the fault is placed. Its first occurrence in the whole list counts, the
  // good record in front included: for data type 16 a plain `16` would already match inside
  // `UInt16` there, hence `:16`.
  std::string marker;
};

class RegisterConfigFaults : public testing::TestWithParam<FieldFault> {};

// As the `registers` argument (a parsed value, no place) and as a stored list (text, with place).
TEST_P(RegisterConfigFaults, FailTheWholeList) {
  // The good record in front shows that one bad element fails the whole read instead of being left
  // out.
  const std::string text =
      R"([{"address":1,"function_code":3,"data_type":"UInt16","label":"a"},)" + GetParam().element + "]";
  auto from_value = json::read_value<std::vector<RegisterConfig>>(Json::parse(text));
  ASSERT_FALSE(from_value.ok());
  EXPECT_EQ(from_value.error(), GetParam().message);
  auto from_text = parse_register_configs_json(text);
  ASSERT_FALSE(from_text.ok());
  EXPECT_EQ(from_text.error(), GetParam().message + after(text, GetParam().marker));
}

// A bad scalar is placed after its last character, but a missing field or a short array only after
// the closing bracket, when the reader knows that nothing more follows. Numbers with a point or
// exponent are floating point even if whole, so `1e2` is refused as `100.0`.
INSTANTIATE_TEST_SUITE_P(
    Elements, RegisterConfigFaults,
    testing::Values(
        FieldFault{"LabelMissing", R"({"address":1,"function_code":3,"data_type":"UInt16"})",
                   "missing field `label`", R"("UInt16"})"},
        FieldFault{"LabelNull", R"({"address":1,"function_code":3,"data_type":"UInt16","label":null})",
                   "invalid type: null, expected a string", "null"},
        FieldFault{"Address65536", R"({"address":65536,"function_code":3,"data_type":"UInt16","label":"b"})",
                   "invalid value: integer `65536`, expected u16", "65536"},
        FieldFault{"AddressMinusOne", R"({"address":-1,"function_code":3,"data_type":"UInt16","label":"b"})",
                   "invalid value: integer `-1`, expected u16", "-1"},
        FieldFault{"AddressWholeFloat",
                   R"({"address":3.0,"function_code":3,"data_type":"UInt16","label":"b"})",
                   "invalid type: floating point `3.0`, expected u16", "3.0"},
        FieldFault{"AddressExponent", R"({"address":1e2,"function_code":3,"data_type":"UInt16","label":"b"})",
                   "invalid type: floating point `100.0`, expected u16", "1e2"},
        FieldFault{"AddressAsText", R"({"address":"1","function_code":3,"data_type":"UInt16","label":"b"})",
                   "invalid type: string \"1\", expected u16", R"(:"1")"},
        FieldFault{"FunctionCode256", R"({"address":1,"function_code":256,"data_type":"UInt16","label":"b"})",
                   "invalid value: integer `256`, expected u8", "256"},
        FieldFault{"FunctionCodeWholeFloat",
                   R"({"address":1,"function_code":3.0,"data_type":"UInt16","label":"b"})",
                   "invalid type: floating point `3.0`, expected u8", "3.0"},
        FieldFault{"DataTypeANumber", R"({"address":1,"function_code":3,"data_type":16,"label":"b"})",
                   "invalid type: integer `16`, expected a string", ":16"},
        FieldFault{"ThreeElements", R"([1,3,"UInt16"])",
                   "invalid length 3, expected struct RegisterConfig with 4 elements", R"("UInt16"])"},
        FieldFault{"NotARecord", "true", "invalid type: boolean `true`, expected struct RegisterConfig",
                   "true"},
        FieldFault{"NullElement", "null", "invalid type: null, expected struct RegisterConfig", "null"}),
    [](const auto& info) { return info.param.label; });

TEST(RegisterConfigJson, TextOnlyFaults) {
  const std::string duplicate =
      R"([{"address":1,"address":2,"function_code":3,"data_type":"UInt16","label":"a"}])";
  // The repeated key is reported at its closing quote, column 23, before its value 2 is read.
  EXPECT_EQ(parse_register_configs_json(duplicate).error(),
            "duplicate field `address`" + after(duplicate, R"("address":1,"address")"));
  // The text reader stops at the first character of the fifth value, column 20, whereas the value
  // reader sees the complete array and can name its length.
  const std::string five = R"([[1,3,"UInt16","a","b"]])";
  EXPECT_EQ(parse_register_configs_json(five).error(), "trailing characters" + after(five, R"("a",")"));
  EXPECT_EQ(json::read_value<std::vector<RegisterConfig>>(Json::parse(five)).error(),
            "invalid length 5, expected fewer elements in array");
  EXPECT_EQ(parse_register_configs_json("").error(), "EOF while parsing a value at line 1 column 0");
  EXPECT_EQ(parse_register_configs_json("{}").error(),
            "invalid type: map, expected a sequence at line 1 column 0");
  EXPECT_EQ(parse_register_configs_json("[] x").error(), "trailing characters at line 1 column 4");
}

}  // namespace
}  // namespace korvane::logging
