/*
 * Compares the text that append_string and Writer produce with the exact bytes expected.
 * StringEscapes gives append_string one string per case; ValueLayouts parses a text with
 * nlohmann::json and writes the value once in each layout, so a case covers both forms of the same
 * value.
 */
#include "json/writer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvane::json {
namespace {

struct EscapeCase {
  std::string label;
  // May hold NUL bytes: the case of the other control characters passes its length, 5, since the
  // literal would otherwise end at its leading `\0`.
  std::string text;
  std::string written;
};

class StringEscapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(StringEscapes, EscapeOnlyQuotesBackslashesAndControlCharacters) {
  std::string out;
  append_string(out, GetParam().text);
  // out started empty, so the enclosing quotes come from append_string too: an empty text gives
  // two quotes.
  EXPECT_EQ(out, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StringEscapes,
    testing::Values(EscapeCase{"Empty", "", R"("")"}, EscapeCase{"Quote", "say \"hi\"", R"("say \"hi\"")"},
                    EscapeCase{"Backslash", "C:\\dev", R"("C:\\dev")"},
                    EscapeCase{"SolidusUnchanged", "a/b", R"("a/b")"},
                    EscapeCase{"ShortForms", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
                    EscapeCase{"OtherControlsInLowerCaseHex", std::string("\0\x01\x0b\x1a\x1f", 5),
                               R"("\u0000\u0001\u000b\u001a\u001f")"},
                    EscapeCase{"DeleteUnchanged", "\x7f", "\"\x7f\""},
                    EscapeCase{"NonAsciiUnchanged", "Spanning L1 \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
                               "\"Spanning L1 \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
                    EscapeCase{"SpaceIsNoControl", " ", R"(" ")"}),
    [](const auto& info) { return info.param.label; });

struct LayoutCase {
  std::string label;
  std::string value;
  std::string compact;
  std::string pretty;
};

class ValueLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(ValueLayouts, CompactHasNoWhiteSpaceAndPrettyOneMemberPerLine) {
  const auto value = nlohmann::json::parse(GetParam().value);
  Writer compact(Layout::compact);
  write_json(compact, value);
  EXPECT_EQ(compact.take(), GetParam().compact);
  // The layout is passed at construction, so the second form needs a Writer of its own.
  Writer pretty(Layout::pretty);
  write_json(pretty, value);
  EXPECT_EQ(pretty.take(), GetParam().pretty);
}

// Pretty text indents by two spaces a level, puts a space after the colon and ends without a line
// feed. In the last entry 10.0 keeps its fraction, and 18446744073709551615, the largest unsigned
// 64-bit value, stays an integer.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueLayouts,
    testing::Values(
        LayoutCase{"Scalar", "5", "5", "5"}, LayoutCase{"EmptyArray", "[]", "[]", "[]"},
        LayoutCase{"EmptyObject", "{}", "{}", "{}"},
        LayoutCase{"NestedEmptyContainersStayOnTheirKeysLine", R"({"a":[],"b":{}})", R"({"a":[],"b":{}})",
                   "{\n  \"a\": [],\n  \"b\": {}\n}"},
        LayoutCase{"ArrayOfObjects", R"([{"x":1},{"y":[true,null]}])", R"([{"x":1},{"y":[true,null]}])",
                   "[\n  {\n    \"x\": 1\n  },\n  {\n    \"y\": [\n      true,\n      null\n    ]\n  }\n]"},
        // A parsed value keeps its members in ascending byte order; numbers in our own form.
        LayoutCase{"ParsedKeysInByteOrderAndOurNumbers",
                   R"({"b":1e16,"a":-1,"B":10.0,"c":18446744073709551615})",
                   R"({"B":10.0,"a":-1,"b":1e16,"c":18446744073709551615})",
                   "{\n  \"B\": 10.0,\n  \"a\": -1,\n  \"b\": 1e16,\n  \"c\": 18446744073709551615\n}"}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace korvane::json
