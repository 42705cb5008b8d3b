/*
 * Checks the JSON that is written for device templates, their registers and their summaries, and
 * that written templates read back as equal records. Many tests change a copy of one sample meter,
 * write it in compact or indented form, and compare with literal texts or read the result again.
 * Others feed a parsed Json value to the reader and expect messages without a place. The literal
 * texts and the sample describe the same meter, so they have to change together.
 */
#include <gtest/gtest.h>

#include "json/value.hpp"
#include <string>

#include "commands/device_templates/device_template.hpp"
#include "meter_template.hpp"

namespace korvane::device_templates {
namespace {

using Json = json::Json;

DeviceTemplate meter() {
  return json_test::meter_template();
}

// Expected output of the compact writer and also the input from which the fault texts below are
// made. Its keys stand in field order; the adjacent literals join without a character between
// them.
constexpr const char* kMeterCompact =
    R"({"id":"eastron-sdm120","manufacturer":"Eastron","model":"SDM120","description":"Single phase meter",)"
    R"("category":"energy-meter","protocol":"rtu","default_baud":9600,"default_parity":"N","default_slave_id":1,)"
    R"("registers":[{"address":0,"function_code":4,"data_type":"float32","byte_order":"ABCD","label":"Voltage L1",)"
    R"("unit":"V","scale":1.0,"description":"Phase 1 voltage","group":"Spanning"}],"tags":["1-fase","mid"],)"
    R"("source":"builtin","version":"1.0"})";

// Line breaks and indentation are part of the compared raw string, so this literal can't be
// re-indented with the code around it; nothing follows the last brace.
constexpr const char* kMeterPretty = R"({
  "id": "eastron-sdm120",
  "manufacturer": "Eastron",
  "model": "SDM120",
  "description": "Single phase meter",
  "category": "energy-meter",
  "protocol": "rtu",
  "default_baud": 9600,
  "default_parity": "N",
  "default_slave_id": 1,
  "registers": [
    {
      "address": 0,
      "function_code": 4,
      "data_type": "float32",
      "byte_order": "ABCD",
      "label": "Voltage L1",
      "unit": "V",
      "scale": 1.0,
      "description": "Phase 1 voltage",
      "group": "Spanning"
    }
  ],
  "tags": [
    "1-fase",
    "mid"
  ],
  "source": "builtin",
  "version": "1.0"
})";

TEST(TemplateWriting, CompactFormHasEveryFieldInOrderAndNoWhiteSpace) {
  EXPECT_EQ(template_to_json(meter()), kMeterCompact);
}

TEST(TemplateWriting, PrettyFormIndentsByTwoBlanksAndEndsWithTheBrace) {
  EXPECT_EQ(template_to_pretty_json(meter()), kMeterPretty);
}

// An empty list is written as `[]` in both forms, without a line break between the brackets, and
// empty strings are written rather than left out, so the reader finds its required fields again.
TEST(TemplateWriting, EmptyListsStayOnTheirKeysLine) {
  auto empty = meter();
  empty.id = empty.category = empty.protocol = empty.source = empty.version = "";
  empty.registers.clear();
  empty.tags.clear();
  const auto compact = template_to_json(empty);
  EXPECT_NE(compact.find(R"("registers":[],"tags":[],)"), std::string::npos) << compact;
  EXPECT_EQ(template_to_pretty_json(empty),
            "{\n  \"id\": \"\",\n  \"manufacturer\": \"Eastron\",\n  \"model\": \"SDM120\",\n"
            "  \"description\": \"Single phase meter\",\n  \"category\": \"\",\n  \"protocol\": \"\",\n"
            "  \"default_baud\": 9600,\n  \"default_parity\": \"N\",\n  \"default_slave_id\": 1,\n"
            "  \"registers\": [],\n  \"tags\": [],\n  \"source\": \"\",\n  \"version\": \"\"\n}");
  auto back = parse_template_json(compact);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(*back, empty);
  EXPECT_EQ(template_to_json(*back), compact);
}

TEST(TemplateWriting, DescriptionEscapesOnlyWhatJsonNeeds) {
  auto device_template = meter();
  device_template.description = "Meter \"SDM\"\nna\xc3\xafve 1/2\x01";
  const auto compact = template_to_json(device_template);
  EXPECT_NE(compact.find(R"("description":"Meter \"SDM\"\nna)"
                         "\xc3\xaf"
                         R"(ve 1/2\u0001")"),
            std::string::npos)
      << compact;
}

struct ScaleCase {
  double scale;
  std::string written;
};

class ScaleWriting : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleWriting, FollowsTheNumberForm) {
  auto device_template = meter();
  device_template.registers[0].scale = GetParam().scale;
  const auto registers = template_registers_to_json(device_template.registers);
  // The comma closes the number: without it an expected `1.0` would also match the start of a
  // longer number such as `1.05`. It is there because `description` follows `scale` in each
  // register.
  EXPECT_NE(registers.find(R"("scale":)" + GetParam().written + ","), std::string::npos) << registers;
}

// Whole numbers keep a point, and the sign of negative zero survives. Exponents appear at the ends
// of the range: 0.00001 is still written out but 0.000001 becomes `1e-6`, and 1e16 stays `1e16`
// instead of taking seventeen digits. Infinity has no JSON number and is written as `null`.
INSTANTIATE_TEST_SUITE_P(Values, ScaleWriting,
                         testing::Values(ScaleCase{1.0, "1.0"}, ScaleCase{10.0, "10.0"},
                                         ScaleCase{1000.0, "1000.0"}, ScaleCase{0.1, "0.1"},
                                         ScaleCase{-0.0, "-0.0"}, ScaleCase{1e16, "1e16"},
                                         ScaleCase{0.00001, "0.00001"}, ScaleCase{0.000001, "1e-6"},
                                         ScaleCase{1.5e-7, "1.5e-7"},
                                         ScaleCase{std::numeric_limits<double>::infinity(), "null"}));

TEST(TemplateWriting, AnIntegerScaleReadsAsFloatAndIsWrittenWithPoint) {
  auto read = parse_template_registers_json(
      R"([{"address":1,"function_code":3,"data_type":"uint16","byte_order":"AB","label":"F","unit":"Hz",)"
      R"("scale":10,"description":"","group":"G"}])");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->at(0).scale, 10.0);
  EXPECT_EQ(
      template_registers_to_json(*read),
      R"([{"address":1,"function_code":3,"data_type":"uint16","byte_order":"AB","label":"F","unit":"Hz",)"
      R"("scale":10.0,"description":"","group":"G"}])");
}

TEST(TemplateWriting, RegisterListsAndSummariesAreCompact) {
  EXPECT_EQ(template_registers_to_json({}), "[]");
  const TemplateSummary summary{.id = "abb-b23-b24",
                                .manufacturer = "ABB",
                                .model = "B23/B24",
                                .description = "Drie\xc3\xab",
                                .category = "energy-meter",
                                .register_count = 79,
                                .tags = {},
                                .source = "builtin"};
  EXPECT_EQ(template_summary_to_json(summary),
            R"({"id":"abb-b23-b24","manufacturer":"ABB","model":"B23/B24","description":"Drie)"
            "\xc3\xab"
            R"(","category":"energy-meter","register_count":79,"tags":[],"source":"builtin"})");
  // The conversion to Json and the text writer are two ways to the same value; comparing parsed
  // values leaves spacing and key order out of it.
  EXPECT_EQ(Json(std::vector<TemplateSummary>{summary}),
            Json::parse("[" + template_summary_to_json(summary) + "]"));
}

// Keys are given in reverse field order, in the register too, with an integer scale and an extra
// `comment`. The extra key isn't kept, so the result is the compact text again.
TEST(TemplateWriting, WrittenKeysFollowFieldOrderWhateverTheReadOrder) {
  auto read = parse_template_json(
      R"({"version":"1.0","source":"builtin","tags":["1-fase","mid"],"registers":[{"group":"Spanning",)"
      R"("description":"Phase 1 voltage","scale":1,"unit":"V","label":"Voltage L1","byte_order":"ABCD",)"
      R"("data_type":"float32","function_code":4,"address":0}],"default_slave_id":1,"default_parity":"N",)"
      R"("default_baud":9600,"protocol":"rtu","category":"energy-meter","description":"Single phase meter",)"
      R"("model":"SDM120","manufacturer":"Eastron","id":"eastron-sdm120","comment":"dropped"})");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(template_to_json(*read), kMeterCompact);
}

TEST(TemplateRoundTrip, EveryFormReadsBackTheSameTemplate) {
  auto device_template = meter();
  // Holds values that are easily lost: the largest u16 and u8, characters that need escapes, a
  // three-byte UTF-8 unit, and a double that takes 17 significant digits to tell it from 0.3. The
  // length 8 is needed because the string would otherwise end at the NUL, after `nul`.
  device_template.registers.push_back(TemplateRegister{.address = 65535,
                                                       .function_code = 255,
                                                       .data_type = "",
                                                       .byte_order = "DCBA",
                                                       .label = "\t\"quoted\"\\",
                                                       .unit = "\xe2\x84\x83",
                                                       .scale = 0.30000000000000004,
                                                       .description = std::string("nul\0byte", 8),
                                                       .group = "/"});
  device_template.default_baud = 4294967295U;
  device_template.default_slave_id = 255;
  // Each written form goes through the text reader and, once parsed, through the value reader, so
  // four reads must agree with the original.
  for (const auto& text : {template_to_json(device_template), template_to_pretty_json(device_template)}) {
    auto from_text = parse_template_json(text);
    ASSERT_TRUE(from_text.ok()) << from_text.error();
    EXPECT_EQ(*from_text, device_template);
    auto from_value = template_from_json_value(Json::parse(text));
    ASSERT_TRUE(from_value.ok()) << from_value.error();
    EXPECT_EQ(*from_value, device_template);
  }
  EXPECT_EQ(Json(device_template), Json::parse(template_to_json(device_template)));
}

struct ValueFault {
  std::string label;
  std::string value;
  std::string error;
};

class TemplateValueFaults : public testing::TestWithParam<ValueFault> {};

// A parsed value gives its keys in ascending byte order, and its faults carry no place.
TEST_P(TemplateValueFaults, NameTheFirstFaultWithoutPlace) {
  auto read = template_from_json_value(Json::parse(GetParam().value));
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), GetParam().error);
}

// Goes from text to value and back to text; the test parses it once more, so spacing and key order
// of the result don't matter.
std::string meter_without(const std::string& key) {
  auto value = Json::parse(kMeterCompact);
  value.erase(key);
  return value.dump();
}

// The meter with the members of `overrides` put in.
std::string meter_with(const std::string& overrides) {
  auto value = Json::parse(kMeterCompact);
  // Members replace those of the same name as a whole: an override of `registers` supplies the
  // complete list and isn't merged with the meter's register.
  value.update(Json::parse(overrides));
  return value.dump();
}

// FourteenValues has thirteen values of the right types, so the surplus `true` alone is at fault.
// A fault inside a register is reported without the register's index. ScaleAsText gives its
// register as an array, where the seventh of nine values is the scale.
INSTANTIATE_TEST_SUITE_P(
    Values, TemplateValueFaults,
    testing::Values(
        ValueFault{"Null", "null", "invalid type: null, expected struct DeviceTemplate"},
        ValueFault{"AnInteger", "5", "invalid type: integer `5`, expected struct DeviceTemplate"},
        ValueFault{"EmptyArray", "[]", "invalid length 0, expected struct DeviceTemplate with 13 elements"},
        ValueFault{"FourteenValues", R"(["","","","","","",1,"",1,[],[],"","",true])",
                   "invalid length 14, expected fewer elements in array"},
        ValueFault{"MissingParity", meter_without("default_parity"), "missing field `default_parity`"},
        ValueFault{"BaudWithPoint", meter_with(R"({"default_baud":9600.0})"),
                   "invalid type: floating point `9600.0`, expected u32"},
        ValueFault{"SlaveId256", meter_with(R"({"default_slave_id":256})"),
                   "invalid value: integer `256`, expected u8"},
        ValueFault{"SlaveIdMinusOne", meter_with(R"({"default_slave_id":-1})"),
                   "invalid value: integer `-1`, expected u8"},
        // "id" sorts before "version": the value's key order decides, not the text's.
        ValueFault{"KeysInByteOrder", meter_with(R"({"version":2,"id":3})"),
                   "invalid type: integer `3`, expected a string"},
        ValueFault{"OneBadRegister",
                   meter_with(R"({"registers":[{"address":0,"function_code":4,"data_type":"float32",)"
                              R"("byte_order":"ABCD","label":"V","unit":"V","scale":1,"description":""}]})"),
                   "missing field `group`"},
        ValueFault{"ScaleAsText", meter_with(R"({"registers":[[0,4,"float32","ABCD","V","V","10","",""]]})"),
                   "invalid type: string \"10\", expected f64"}),
    [](const auto& info) { return info.param.label; });

TEST(TemplateValue, ReadsObjectAndArrayFormsAsTheText) {
  auto from_object = template_from_json_value(Json::parse(kMeterCompact));
  ASSERT_TRUE(from_object.ok()) << from_object.error();
  EXPECT_EQ(*from_object, meter());
  auto array = Json::array();
  // Array values are matched by position, so this list has to follow the field order of the
  // record; the value's own keys come sorted and can't supply it.
  for (const auto& field :
       {"id", "manufacturer", "model", "description", "category", "protocol", "default_baud",
        "default_parity", "default_slave_id", "registers", "tags", "source", "version"}) {
    array.push_back(Json::parse(kMeterCompact)[field]);
  }
  auto from_array = json::read_value<DeviceTemplate>(array);
  ASSERT_TRUE(from_array.ok()) << from_array.error();
  EXPECT_EQ(*from_array, meter());
}

// Two fields are wrong, `version` first in the text and `id` last. The text reader meets `version`
// first and stops after its 2, at column 12. In the value, `id` comes before `version`, and the
// keys sorted ahead of it, `category` to `description`, are good, so `id` is reported.
TEST(TemplateValue, TakesKeysInByteOrderWhereTheTextTakesThemInTextOrder) {
  const std::string text = R"({"version":2,"manufacturer":"Eastron","model":"SDM120","description":"",)"
                           R"("category":"","protocol":"rtu","default_baud":9600,"default_parity":"N",)"
                           R"("default_slave_id":1,"registers":[],"tags":[],"source":"user","id":3})";
  auto from_text = parse_template_json(text);
  ASSERT_FALSE(from_text.ok());
  EXPECT_EQ(from_text.error(), "invalid type: integer `2`, expected a string at line 1 column 12");
  auto from_value = template_from_json_value(Json::parse(text));
  ASSERT_FALSE(from_value.ok());
  EXPECT_EQ(from_value.error(), "invalid type: integer `3`, expected a string");
}

}  // namespace
}  // namespace korvane::device_templates
