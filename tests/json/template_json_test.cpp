/*
 * Checks how a DeviceTemplate is read from JSON text: which variants are accepted as which record,
 * and which message and place a faulty text gives. `template_text` and `register_text` hold one
 * complete meter as raw members; many cases change a copy of them, turn it into text and pass it
 * to `parse_template_json`. Good reads compare with the sample record, altered where the text was.
 * Faults compare the whole message, and small helpers work out its column from the text.
 */
#include "commands/device_templates/device_template.hpp"

#include <gtest/gtest.h>

#include <string>

#include "meter_template.hpp"
#include "record_text.hpp"

namespace korvane::device_templates {
namespace {

using json_test::after;
using json_test::ObjectText;

// Raw JSON for each member, so string values carry their own quotes. The order is that of the
// record's fields, which `array_text` depends on because the array form has no keys.
ObjectText register_text() {
  return ObjectText({{"address", "0"},
                     {"function_code", "4"},
                     {"data_type", R"("float32")"},
                     {"byte_order", R"("ABCD")"},
                     {"label", R"("Voltage L1")"},
                     {"unit", R"("V")"},
                     {"scale", "1.0"},
                     {"description", R"("Phase 1 voltage")"},
                     {"group", R"("Spanning")"}});
}

// Initialized at program start and read by `template_text`, so a namespace-scope object whose
// initializer calls that function has to be defined below this line.
const std::string kRegister = register_text().text();

// Has to describe the same meter as the record from `expected_template`; a value changed in one
// alone breaks the reads that compare the two. Members stand in field order, as the array form
// needs.
ObjectText template_text() {
  return ObjectText({{"id", R"("eastron-sdm120")"},
                     {"manufacturer", R"("Eastron")"},
                     {"model", R"("SDM120")"},
                     {"description", R"("Single phase meter")"},
                     {"category", R"("energy-meter")"},
                     {"protocol", R"("rtu")"},
                     {"default_baud", "9600"},
                     {"default_parity", R"("N")"},
                     {"default_slave_id", "1"},
                     {"registers", "[" + kRegister + "]"},
                     {"tags", R"(["1-fase","mid"])"},
                     {"source", R"("builtin")"},
                     {"version", R"("1.0")"}});
}

DeviceTemplate expected_template() {
  return json_test::meter_template();
}

TEST(TemplateJson, TheCompleteObjectReads) {
  auto read = parse_template_json(template_text().text());
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(*read, expected_template());
}

struct ReadCase {
  // Used as the suffix of the test's name, so gtest needs it unique and without blanks or
  // punctuation.
  std::string label;
  std::string text;
  DeviceTemplate expected;
};

// Applies `change` to a fresh sample record and returns it, so the expected record of a case
// states only where it differs from the sample. `change` has to take the record by reference for
// its edits to last.
DeviceTemplate changed(auto change) {
  auto device_template = expected_template();
  change(device_template);
  return device_template;
}

class TemplateTextReads : public testing::TestWithParam<ReadCase> {};

TEST_P(TemplateTextReads, AsTheSameRecord) {
  auto read = parse_template_json(GetParam().text);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(*read, GetParam().expected);
}

// Value for a key that is no field. The reader has to pass over nested lists, objects, escapes and
// even `1e400`, which is beyond the range of a double; in the field `default_baud` the same number
// fails with `number out of range`.
const std::string kDeepValue =
    R"({"a":[[{"b":[null,true,false,-1.5e-7,1e400,"\u00e9"]}],{}],"c":{"d":{"e":[]}}})";

INSTANTIATE_TEST_SUITE_P(
    Variants, TemplateTextReads,
    testing::Values(
        ReadCase{"KeysInAnyOrder",
                 ObjectText({{"version", R"("1.0")"},
                             {"source", R"("builtin")"},
                             {"tags", R"(["1-fase","mid"])"},
                             {"registers", "[" + kRegister + "]"},
                             {"default_slave_id", "1"},
                             {"default_parity", R"("N")"},
                             {"default_baud", "9600"},
                             {"protocol", R"("rtu")"},
                             {"category", R"("energy-meter")"},
                             {"description", R"("Single phase meter")"},
                             {"model", R"("SDM120")"},
                             {"manufacturer", R"("Eastron")"},
                             {"id", R"("eastron-sdm120")"}})
                     .text(),
                 expected_template()},
        ReadCase{
            "OtherKeysAreSkippedWhateverTheyHold",
            template_text().with("comment", kDeepValue).appended("comment", "1").prepended("ID", "5").text(),
            expected_template()},
        ReadCase{"AKeySpeltWithAnEscapeIsThatKey", template_text().renamed("id", "\\u0069d").text(),
                 expected_template()},
        ReadCase{
            "WhiteSpaceAroundEveryToken",
            " \r\n\t" +
                std::string(R"({ "id" : "eastron-sdm120" , "manufacturer":"Eastron","model":"SDM120",)") +
                R"("description":"Single phase meter","category":"energy-meter","protocol":"rtu",)" +
                R"("default_baud" :9600,"default_parity":"N","default_slave_id":1,"registers": [ )" +
                kRegister + R"( ] ,"tags":[ "1-fase" , "mid" ],"source":"builtin","version":"1.0"}  )" +
                "\n\r\t",
            expected_template()},
        ReadCase{"TheArrayForm", template_text().array_text(), expected_template()},
        ReadCase{"ARegisterInArrayForm",
                 template_text().with("registers", "[" + register_text().array_text() + "]").text(),
                 expected_template()},
        ReadCase{
            "TheLargestValuesOfTheIntegerFields",
            template_text()
                .with("default_baud", "4294967295")
                .with("default_slave_id", "255")
                .with("registers",
                      "[" + register_text().with("address", "65535").with("function_code", "255").text() +
                          "]")
                .text(),
            changed([](DeviceTemplate& t) {
              // 4294967295, 255 and 65535 are the largest u32, u8 and u16; one more fails in the
              // fault cases below.
              t.default_baud = 4294967295U;
              t.default_slave_id = 255;
              t.registers[0].address = 65535;
              t.registers[0].function_code = 255;
            })},
        ReadCase{"AnyFunctionCodeOfTheWidth",
                 template_text()
                     .with("registers", "[" + register_text().with("function_code", "0").text() + "," +
                                            register_text().with("function_code", "200").text() + "]")
                     .text(),
                 changed([](DeviceTemplate& t) {
                   t.registers[0].function_code = 0;
                   // The copy is taken after the first code became 0, and only then gets its own
                   // 200. Passing an element of the vector to its own `push_back` is allowed even
                   // when the storage grows.
                   t.registers.push_back(t.registers[0]);
                   t.registers[1].function_code = 200;
                 })},
        ReadCase{
            "ScaleTakesEveryNumberForm",
            template_text()
                .with("registers", "[" + register_text().with("scale", "10").text() + "," +
                                       register_text().with("scale", "0.1").text() + "," +
                                       register_text().with("scale", "-2").text() + "," +
                                       register_text().with("scale", "1e3").text() + "," +
                                       register_text().with("scale", "18446744073709551616").text() + "]")
                .text(),
            changed([](DeviceTemplate& t) {
              // A copy, not a reference, since `clear` destroys the register it comes from.
              const auto base = t.registers[0];
              t.registers.clear();
              // Same order as in the text. An integer text such as `10` is accepted for a double,
              // and so is 18446744073709551616, which is 2 to the power 64 and one more than the
              // largest unsigned 64-bit integer.
              for (double scale : {10.0, 0.1, -2.0, 1000.0, 18446744073709551616.0}) {
                t.registers.push_back(base);
                t.registers.back().scale = scale;
              }
            })},
        ReadCase{"EmptyTextsAndLists",
                 template_text()
                     .with("id", R"("")")
                     .with("category", R"("")")
                     .with("protocol", R"("")")
                     .with("source", R"("")")
                     .with("version", R"("")")
                     .with("registers", "[]")
                     .with("tags", "[ ]")
                     .text(),
                 changed([](DeviceTemplate& t) {
                   // The reader requires these fields to be present, not to be filled; the blank
                   // in `[ ]` makes no difference.
                   t.id = t.category = t.protocol = t.source = t.version = "";
                   t.registers.clear();
                   t.tags.clear();
                 })},
        ReadCase{
            "EscapesAreDecoded",
            template_text().with("description", R"("\"a\\b\/c\b\f\n\r\t\u00e9\uD83D\uDE00\u0000")").text(),
            changed([](DeviceTemplate& t) {
              t.description = std::string("\"a\\b/c\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80\0", 18);
            })}),
    [](const auto& info) { return info.param.label; });

struct FaultCase {
  std::string label;
  std::string text;
  // Message with its line and column, as the reader returns it; the helpers below append the
  // place.
  std::string error;
};

class TemplateTextFaults : public testing::TestWithParam<FaultCase> {};

// The first fault ends the read, so a text with several faults still gives one message.
TEST_P(TemplateTextFaults, NameTheFirstFaultAndItsPlace) {
  auto read = parse_template_json(GetParam().text);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), GetParam().error);
}

// Places the fault just after the first occurrence of `marker`, so the marker must be long enough
// not to match earlier. The text up to there has to be on one line, as the line number is fixed at
// 1. With the marker `"id":` in a text that begins with `{"id":[1]`, the column is 6.
FaultCase fault_after(std::string label, const std::string& text, const std::string& message,
                      const std::string& marker) {
  return {std::move(label), text, message + after(text, marker)};
}

// For faults noticed at the last character, where the column equals the length of the one-line
// text: a missing field, for instance, is known only when the closing brace is read.
FaultCase fault_at_end(std::string label, const std::string& text, const std::string& message) {
  return {std::move(label), text, message + " at line 1 column " + std::to_string(text.size())};
}

// The list holds this register alone, so its text occurs once and can serve as the marker.
std::string with_register(const ObjectText& register_object) {
  return template_text().with("registers", "[" + register_object.text() + "]").text();
}

INSTANTIATE_TEST_SUITE_P(
    WholeText, TemplateTextFaults,
    testing::Values(
        FaultCase{"EmptyText", "", "EOF while parsing a value at line 1 column 0"},
        FaultCase{"EmptyObject", "{}", "missing field `id` at line 1 column 2"},
        FaultCase{"EmptyObjectOnTwoLines", "{\n}", "missing field `id` at line 2 column 1"},
        FaultCase{"EmptyArray", "[]",
                  "invalid length 0, expected struct DeviceTemplate with 13 elements at line 1 column 2"},
        FaultCase{"Null", "null", "invalid type: null, expected struct DeviceTemplate at line 1 column 4"},
        FaultCase{"AString", R"(  "sdm")",
                  "invalid type: string \"sdm\", expected struct DeviceTemplate at line 1 column 7"},
        FaultCase{"ABoolean", "true",
                  "invalid type: boolean `true`, expected struct DeviceTemplate at line 1 column 4"},
        FaultCase{"ANumber", "12.50",
                  "invalid type: floating point `12.5`, expected struct DeviceTemplate at line 1 column 5"},
        FaultCase{"AByteOrderMark", "\xef\xbb\xbf" + template_text().text(),
                  "expected value at line 1 column 1"},
        fault_at_end("TrailingCharacter", template_text().text() + " x", "trailing characters"),
        FaultCase{"SecondRecord", template_text().text() + "\n{", "trailing characters at line 2 column 1"}));

INSTANTIATE_TEST_SUITE_P(
    ObjectForm, TemplateTextFaults,
    testing::Values(
        fault_at_end("AKeyInCapitalsIsAnotherKey", template_text().renamed("id", "ID").text(),
                     "missing field `id`"),
        fault_at_end("MissingParity", template_text().without("default_parity").text(),
                     "missing field `default_parity`"),
        fault_at_end("TheFirstMissingFieldInFieldOrder",
                     template_text().without("tags").without("model").text(), "missing field `model`"),
        fault_at_end("MissingSourceAlthoughUnused", template_text().without("source").text(),
                     "missing field `source`"),
        FaultCase{"DuplicateIdAtOnce", template_text().prepended("id", R"("x")").text(),
                  "duplicate field `id` at line 1 column 14"},
        // Placed at the closing quote of the repeated key.
        fault_after("DuplicateIdInACompleteRecord", template_text().appended("id", R"("x")").text(),
                    "duplicate field `id`", R"("version":"1.0","id")"),
        fault_after("ParityNull", template_text().with("default_parity", "null").text(),
                    "invalid type: null, expected a string", R"("default_parity":null)"),
        fault_after("IdAnArrayIsPlacedAtTheColon", template_text().with("id", "[1]").text(),
                    "invalid type: sequence, expected a string", R"("id":)"),
        fault_after("IdAnArrayAfterABlank", template_text().with("id", " [1]").text(),
                    "invalid type: sequence, expected a string", R"("id": )"),
        fault_after("IdAMap", template_text().with("id", "{}").text(), "invalid type: map, expected a string",
                    R"("id":)"),
        fault_after("SlaveId256", template_text().with("default_slave_id", "256").text(),
                    "invalid value: integer `256`, expected u8", "256"),
        fault_after("SlaveIdMinusOne", template_text().with("default_slave_id", "-1").text(),
                    "invalid value: integer `-1`, expected u8", "-1"),
        fault_after("SlaveIdWholeFloat", template_text().with("default_slave_id", "1.0").text(),
                    "invalid type: floating point `1.0`, expected u8", "1.0"),
        fault_after("SlaveIdMinusZero", template_text().with("default_slave_id", "-0").text(),
                    "invalid type: floating point `-0.0`, expected u8", "-0"),
        fault_after("SlaveIdAsText", template_text().with("default_slave_id", R"("1")").text(),
                    "invalid type: string \"1\", expected u8", R"("default_slave_id":"1")"),
        fault_after("BaudBeyond32Bits", template_text().with("default_baud", "4294967296").text(),
                    "invalid value: integer `4294967296`, expected u32", "4294967296"),
        fault_after("BaudWithPoint", template_text().with("default_baud", "9600.0").text(),
                    "invalid type: floating point `9600.0`, expected u32", "9600.0"),
        fault_after("BaudWithExponent", template_text().with("default_baud", "9.6e3").text(),
                    "invalid type: floating point `9600.0`, expected u32", "9.6e3"),
        fault_after("BaudBeyond64Bits", template_text().with("default_baud", "18446744073709551616").text(),
                    "invalid value: integer `18446744073709551616`, expected u32", "18446744073709551616"),
        fault_after("SlaveIdBelow64Bits",
                    template_text().with("default_slave_id", "-9223372036854775809").text(),
                    "invalid value: integer `-9223372036854775809`, expected u8", "-9223372036854775809"),
        fault_after("BaudFarBeyond64BitsWithItsDigitsAsWritten",
                    template_text().with("default_baud", "123456789012345678901234567890").text(),
                    "invalid value: integer `123456789012345678901234567890`, expected u32",
                    "123456789012345678901234567890"),
        fault_after("IdAnIntegerBeyond64Bits", template_text().with("id", "-18446744073709551616").text(),
                    "invalid type: integer `-18446744073709551616`, expected a string",
                    "-18446744073709551616"),
        fault_after("BaudOutOfFloatRange", template_text().with("default_baud", "1e400").text(),
                    "number out of range", "1e400"),
        fault_after("TagsNull", template_text().with("tags", "null").text(),
                    "invalid type: null, expected a sequence", R"("tags":null)"),
        fault_after("TagNotAString", template_text().with("tags", R"(["a",1])").text(),
                    "invalid type: integer `1`, expected a string", R"(["a",1)"),
        fault_after("RegistersAMap", template_text().with("registers", "{}").text(),
                    "invalid type: map, expected a sequence", R"("registers":)"),
        fault_after("ExtraKeyWithMalformedValue", template_text().with("comment", R"({"a":[1,]})").text(),
                    "trailing comma", R"({"a":[1,])"),
        fault_after("ExtraKeyWithBadNumber", template_text().with("comment", "[01]").text(), "invalid number",
                    "[01"),
        fault_after(
            "TheFirstFaultInTextOrder",
            template_text().with("default_baud", "1.5").without("version").prepended("version", "2").text(),
            "invalid type: integer `2`, expected a string", R"("version":2)"),
        fault_after("MissingFieldsOnlyWhenEveryKeyWasGood",
                    template_text().without("id").with("version", "2").text(),
                    "invalid type: integer `2`, expected a string", R"("version":2)"),
        FaultCase{"RawLineFeedInDescription", template_text().with("description", "\"a\nb\"").text(),
                  "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"}));

// A field missing from a register is placed at that register's closing brace, not at the end of
// the template, so the marker is the register's whole text. The last case has a good register in
// front and still fails. For the duplicate label the marker runs from the first `label` to the
// second, because `"label"` alone would match the first. A tenth array value is refused at its
// first character, the `t` of `true`.
INSTANTIATE_TEST_SUITE_P(
    Registers, TemplateTextFaults,
    testing::Values(
        fault_after("RegisterWithoutScale", with_register(register_text().without("scale")),
                    "missing field `scale`", register_text().without("scale").text()),
        fault_after("RegisterWithoutGroup", with_register(register_text().without("group")),
                    "missing field `group`", register_text().without("group").text()),
        fault_after("RegisterAddress65536", with_register(register_text().with("address", "65536")),
                    "invalid value: integer `65536`, expected u16", "65536"),
        fault_after("RegisterFunctionCode256", with_register(register_text().with("function_code", "256")),
                    "invalid value: integer `256`, expected u8", "256"),
        fault_after("RegisterAddressBeyond64Bits",
                    with_register(register_text().with("address", "18446744073709551616")),
                    "invalid value: integer `18446744073709551616`, expected u16", "18446744073709551616"),
        fault_after("RegisterAddressWithFraction", with_register(register_text().with("address", "3.0")),
                    "invalid type: floating point `3.0`, expected u16", "3.0"),
        fault_after("ScaleAsText", with_register(register_text().with("scale", R"("10")")),
                    "invalid type: string \"10\", expected f64", R"("scale":"10")"),
        fault_after("ScaleNull", with_register(register_text().with("scale", "null")),
                    "invalid type: null, expected f64", R"("scale":null)"),
        fault_after(
            "RegisterDuplicateLabel", with_register(register_text().prepended("label", R"("x")")),
            "duplicate field `label`",
            R"("label":"x","address":0,"function_code":4,"data_type":"float32","byte_order":"ABCD","label")"),
        fault_after("RegisterNotARecord", template_text().with("registers", R"(["x"])").text(),
                    "invalid type: string \"x\", expected struct TemplateRegister", R"(["x")"),
        fault_after("RegisterArrayTooShort", template_text().with("registers", R"([[0,4,"float32"]])").text(),
                    "invalid length 3, expected struct TemplateRegister with 9 elements",
                    R"([[0,4,"float32"])"),
        fault_after("RegisterArrayWithATenthValue",
                    template_text()
                        .with("registers", "[" + register_text().appended("x", "true").array_text() + "]")
                        .text(),
                    "trailing characters", R"("Spanning",t)"),
        fault_after("OneBadRegisterFailsTheTemplate",
                    template_text()
                        .with("registers",
                              "[" + kRegister + "," + register_text().without("label").text() + "]")
                        .text(),
                    "missing field `label`", register_text().without("label").text())));

// Leaving out `version`, the last value, keeps the other twelve at their places; without an
// earlier one the values would shift and a type fault could come first. Three cases alter the end
// of the text: `,]` gives `trailing comma`, a `,` in place of the `]` gives `trailing characters`,
// and no `]` at all gives `EOF while parsing a list`, each at the last character. The quotes in
// the marker `"1.0",t` keep it from matching the register's scale.
INSTANTIATE_TEST_SUITE_P(
    ArrayForm, TemplateTextFaults,
    testing::Values(
        fault_at_end("TwelveValues", template_text().without("version").array_text(),
                     "invalid length 12, expected struct DeviceTemplate with 13 elements"),
        fault_after("FourteenValues", template_text().appended("x", "true").array_text(),
                    "trailing characters", R"("1.0",t)"),
        fault_at_end("ACommaAfterTheLastValue",
                     template_text().array_text().insert(template_text().array_text().size() - 1, ","),
                     "trailing comma"),
        fault_at_end("ACommaAndTheEnd",
                     template_text().array_text().replace(template_text().array_text().size() - 1, 1, ","),
                     "trailing characters"),
        fault_at_end("NeverCloses",
                     template_text().array_text().substr(0, template_text().array_text().size() - 1),
                     "EOF while parsing a list"),
        fault_after("AValueOfTheWrongKind", template_text().with("default_baud", R"("9600")").array_text(),
                    "invalid type: string \"9600\", expected u32", R"("9600")")));

}  // namespace
}  // namespace korvane::device_templates
