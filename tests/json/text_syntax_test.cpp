/*
 * Runs check_json_text over a table of broken texts and a table of valid ones, with
 * nlohmann::json::accept as a second opinion on each text. SyntaxFaults compares the whole
 * message, with its line and column; AcceptedTexts asks both parsers for success. The cases share
 * no state, so a new one is just a new table entry. A change to the wording of a message or to the
 * way columns are counted shows up in many entries at once.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "json/text_parser.hpp"

namespace korvane::json {
namespace {

struct SyntaxFault {
  // Becomes the last part of the test's name, so it must be unique in the table and hold just
  // ASCII letters, digits and underscores.
  std::string label;
  // Raw bytes, not necessarily valid UTF-8. The entries are built from plain literals, so a NUL
  // byte inside one would cut it short.
  std::string text;
  // Lines count from 1. Columns count bytes, not characters, and 0 means that nothing of the line
  // has been read yet.
  std::string error;
};

class SyntaxFaults : public testing::TestWithParam<SyntaxFault> {};

// The faults of plain syntax, each with the place where it is found; nlohmann/json refuses every one.
TEST_P(SyntaxFaults, AreNamedAndPlaced) {
  auto checked = check_json_text(GetParam().text);
  // Has to stop the test on success, since the next line reads the error of a refused text.
  ASSERT_FALSE(checked.ok());
  // With seven, eight and nine plain bytes before a control character the column must be 9, 10 and
  // 11, the opening quote being column 1.
  EXPECT_EQ(checked.error(), GetParam().error);
  // An entry that is in fact valid JSON fails here, even if check_json_text refuses it with the
  // expected message.
  EXPECT_FALSE(nlohmann::json::accept(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SyntaxFaults,
    testing::Values(
        SyntaxFault{"EmptyText", "", "EOF while parsing a value at line 1 column 0"},
        SyntaxFault{"OnlyWhiteSpace", " \n\t", "EOF while parsing a value at line 2 column 1"},
        SyntaxFault{"NoValueStartsThere", "@", "expected value at line 1 column 1"},
        SyntaxFault{"NonBreakingSpaceIsNoWhiteSpace",
                    "\xc2\xa0"
                    "1",
                    "expected value at line 1 column 1"},
        SyntaxFault{"FormFeedIsNoWhiteSpace", "\f1", "expected value at line 1 column 1"},
        SyntaxFault{"SecondValue", "[] []", "trailing characters at line 1 column 4"},
        SyntaxFault{"TrailingCharacterOnNextLine", "{}\n x", "trailing characters at line 2 column 2"},
        SyntaxFault{"ObjectNeverCloses", "{", "EOF while parsing an object at line 1 column 1"},
        SyntaxFault{"EndsAfterKey", R"({"a")", "EOF while parsing an object at line 1 column 4"},
        SyntaxFault{"EndsAfterColon", R"({"a":)", "EOF while parsing a value at line 1 column 5"},
        SyntaxFault{"EndsAfterMember", R"({"a":1)", "EOF while parsing an object at line 1 column 6"},
        SyntaxFault{"EndsAfterObjectComma", R"({"a":1,)", "EOF while parsing a value at line 1 column 7"},
        SyntaxFault{"KeyWithoutColon", R"({"a" 1})", "expected `:` at line 1 column 6"},
        SyntaxFault{"KeyNotAString", "{1:2}", "key must be a string at line 1 column 2"},
        SyntaxFault{"CommaBeforeFirstKey", "{,}", "key must be a string at line 1 column 2"},
        SyntaxFault{"KeyAfterCommaNotAString", R"({"a":1,2})", "key must be a string at line 1 column 8"},
        SyntaxFault{"MembersWithoutComma", R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 8"},
        SyntaxFault{"TrailingCommaInObject", R"({"a":1,})", "trailing comma at line 1 column 8"},
        SyntaxFault{"ArrayNeverCloses", "[1", "EOF while parsing a list at line 1 column 2"},
        SyntaxFault{"EndsAfterArrayComma", "[1,", "EOF while parsing a value at line 1 column 3"},
        SyntaxFault{"ElementsWithoutComma", "[1 2]", "expected `,` or `]` at line 1 column 4"},
        SyntaxFault{"TrailingCommaInArray", "[1,\n]", "trailing comma at line 2 column 1"},
        SyntaxFault{"CommaBeforeFirstElement", "[,1]", "expected value at line 1 column 2"},
        SyntaxFault{"ShortLiteral", "nul", "EOF while parsing a value at line 1 column 3"},
        SyntaxFault{"MisspeltLiteral", "[trve]", "expected ident at line 1 column 4"},
        SyntaxFault{"CapitalLiteral", "True", "expected value at line 1 column 1"},
        SyntaxFault{"LeadingZero", "[01]", "invalid number at line 1 column 3"},
        SyntaxFault{"LonelyMinus", "-", "EOF while parsing a value at line 1 column 1"},
        SyntaxFault{"MinusWithoutDigit", "-a", "invalid number at line 1 column 2"},
        SyntaxFault{"PlusSign", "+1", "expected value at line 1 column 1"},
        SyntaxFault{"PointWithoutDigit", "[1.]", "invalid number at line 1 column 4"},
        SyntaxFault{"EndsAfterPoint", "1.", "EOF while parsing a value at line 1 column 2"},
        SyntaxFault{"LeadingPoint", ".5", "expected value at line 1 column 1"},
        SyntaxFault{"ExponentWithoutDigit", "1e+x", "invalid number at line 1 column 4"},
        SyntaxFault{"EndsInExponent", "1E-", "EOF while parsing a value at line 1 column 3"},
        SyntaxFault{"TooLarge", "[1e400]", "number out of range at line 1 column 6"},
        SyntaxFault{"TooLargeNegative", "-17976931348623159e292", "number out of range at line 1 column 22"},
        // Up to 308 digits a number always fits; from 309 on it is converted to find out.
        SyntaxFault{"TooManyDigits", "2" + std::string(308, '0'), "number out of range at line 1 column 309"},
        SyntaxFault{"TooManyDigitsNegative", "-" + std::string(309, '9'),
                    "number out of range at line 1 column 310"},
        SyntaxFault{"StringNeverCloses", R"("abc)", "EOF while parsing a string at line 1 column 4"},
        SyntaxFault{"EndsInEscape", R"("\)", "EOF while parsing a string at line 1 column 2"},
        SyntaxFault{"UnknownEscape", R"("\x")", "invalid escape at line 1 column 3"},
        SyntaxFault{"ShortHexEscape", R"("\u12")", "EOF while parsing a string at line 1 column 6"},
        SyntaxFault{"BadHexEscape", R"("\u12zz")", "invalid escape at line 1 column 7"},
        SyntaxFault{"LoneTrailingSurrogate", R"("\uDC00")",
                    "lone leading surrogate in hex escape at line 1 column 7"},
        SyntaxFault{"LeadingSurrogateAlone", R"("\uD800")",
                    "unexpected end of hex escape at line 1 column 8"},
        SyntaxFault{"LeadingSurrogateBeforeOtherEscape", R"("\uD800\n")",
                    "unexpected end of hex escape at line 1 column 9"},
        SyntaxFault{"LeadingSurrogateBeforeNonSurrogate", R"("\uD800\u0041")",
                    "lone leading surrogate in hex escape at line 1 column 13"},
        SyntaxFault{"RawLineFeedInString", "[\"a\nb\"]",
                    "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
        SyntaxFault{"RawTabInString", "\"a\tb\"",
                    "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        SyntaxFault{"BrokenUtf8InString", "\"\xc3(\"", "invalid unicode code point at line 1 column 3"},
        SyntaxFault{"Utf8EncodedSurrogate", "\"\xed\xa0\x80\"",
                    "invalid unicode code point at line 1 column 3"},
        SyntaxFault{"OverlongUtf8", "\"\xc0\x80\"", "invalid unicode code point at line 1 column 2"},
        SyntaxFault{"Utf8BeyondUnicode", "\"\xf4\x90\x80\x80\"",
                    "invalid unicode code point at line 1 column 3"},
        SyntaxFault{"Utf8CutByEnd", "\"\xe2\x82", "EOF while parsing a string at line 1 column 3"},
        // Strings are read eight bytes at a time: a fault just before, on and after such a step.
        SyntaxFault{"ControlCharacterAtSeventh", "\"abcdefg\x01\"",
                    "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 9"},
        SyntaxFault{"ControlCharacterAtEighth", "\"abcdefgh\x01\"",
                    "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 10"},
        SyntaxFault{"ControlCharacterAtNinth", "\"abcdefghi\x01\"",
                    "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 11"},
        SyntaxFault{"BrokenUtf8AfterEightPlainBytes", "\"abcdefgh\xff\"",
                    "invalid unicode code point at line 1 column 10"},
        SyntaxFault{"UnknownEscapeAfterEightPlainBytes", R"("abcdefgh\q")",
                    "invalid escape at line 1 column 11"},
        SyntaxFault{"FaultAfterLongStrings", R"(["abcdefgh","abcdefghijklmnop" 1])",
                    "expected `,` or `]` at line 1 column 32"},
        SyntaxFault{"DeepFaultInsideNesting", R"([{"a":[{"b":[1,2,]}]}])",
                    "trailing comma at line 1 column 18"}),
    [](const auto& info) { return info.param.label; });

// The parameter is the bare text; without a name function in the table below, gtest names these
// tests by index.
class AcceptedTexts : public testing::TestWithParam<std::string> {};

TEST_P(AcceptedTexts, AreOneValueInWhiteSpace) {
  // The second call runs just when the check fails, because gtest evaluates a streamed message in
  // the failure branch alone.
  EXPECT_TRUE(check_json_text(GetParam()).ok()) << check_json_text(GetParam()).error();
  EXPECT_TRUE(nlohmann::json::accept(GetParam()));
}

// `1e-400` is too small for a double but passes, while `1e400` is refused above.
// 18446744073709551616 is one more than the largest unsigned 64-bit integer. A key may occur twice
// in an object. Ten thousand nested arrays must pass, so a parser that takes a call frame per
// level puts its stack to the test here. 1 with 308 zeros has 309 digits and still fits, unlike 2
// with as many. The last text is split into two literals because `\xa9` would otherwise swallow
// the letters a to f as hex digits.
INSTANTIATE_TEST_SUITE_P(Texts, AcceptedTexts,
                         testing::Values("0", "-0", "-0.0e-0", "1E+2", " \t\r\n[] \t\r\n", "1e-400",
                                         "18446744073709551616", R"("\"\\\/\b\f\n\r\t\u00e9\uD83D\uDE00")",
                                         "\"\xf0\x9f\x98\x80 \xe2\x82\xac \xc3\xa9\"",
                                         R"({"a":{"a":[[],{}]},"a":1})",
                                         std::string(10000, '[') + std::string(10000, ']'),
                                         std::string(308, '9'), "1" + std::string(308, '0'),
                                         R"(["abcdefgh","abcdefg","abcdefghi","abcdefgh\"\u00e9"])",
                                         "\"abcdefgh\xc3\xa9"
                                         "abcdefgh\""));

}  // namespace
}  // namespace korvane::json
