/*
 * Runs array_length over a table of texts and compares the count it returns. A text that is
 * exactly one valid JSON array, with blanks allowed around it, gives the number of its outermost
 * elements; the other texts give 0. A result of 0 therefore does not tell an empty array from a
 * broken text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "json/array_length.hpp"

namespace korvane::json {
namespace {

struct Counted {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  std::string label;
  // A std::string keeps a NUL inside the text: std::string("[1]\0", 4) holds four bytes, and the
  // fourth must make the text invalid.
  std::string text;
  std::uint64_t count;
};

class ArrayLength : public testing::TestWithParam<Counted> {};

TEST_P(ArrayLength, CountsTheElementsOfOneArrayOnly) {
  EXPECT_EQ(array_length(GetParam().text), GetParam().count);
}

// nested(2) gives "[[1]]". Whatever the depth, the outermost array has one element.
std::string nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + "1" +
         std::string(static_cast<std::size_t>(depth), ']');
}

// In the cases named after a position, the count starts behind the opening quote: fourteen letters
// put the closing quote at fifteen. Numbers must fit a double: 1 with 307 zeros passes, 9 with 308
// zeros exceeds the largest double and fails, and so does 1e999. A number too small is accepted,
// as 1e-400 shows. Commas and brackets inside inner values do not count, so an object holding
// [2,3] followed by 4 makes two elements.
INSTANTIATE_TEST_SUITE_P(
    Texts, ArrayLength,
    testing::Values(
        Counted{"Empty", "[]", 0}, Counted{"EmptyWithBlanks", " \t[ \r\n]\n ", 0},
        Counted{"Numbers", "[1,-2,0.5,-0,12345678901234567890]", 5},
        Counted{"EveryKindOfValue", R"([null,true,false,"",{},[],{"a":[1,{"b":null}],"c":"d"}])", 7},
        Counted{"BlanksBetweenTokens", "[ { \"a\" : 1 , \"b\" : [ 2 , 3 ] } ,\n\t4 ]", 2},
        Counted{
            "RegisterObjects",
            R"([{"address":0,"function_code":4,"data_type":"float32","byte_order":"ABCD","label":"Voltage L1",)"
            R"("unit":"V","scale":1.0,"description":"","group":"Spanning"},{"address":2,"label":"x"}])",
            2},
        // Strings around the sixteen-byte steps of the string scan.
        Counted{"QuoteAtFifteen", R"(["abcdefghijklmn","x"])", 2},
        Counted{"QuoteAtSixteen", R"(["abcdefghijklmno","x"])", 2},
        Counted{"QuoteAtSeventeen", R"(["abcdefghijklmnop","x"])", 2},
        Counted{"EscapeAtSixteen", R"(["abcdefghijklmno\\","x"])", 2},
        Counted{"Utf8AtSixteen", "[\"abcdefghijklmno\xc3\xa9\",\"x\"]", 2},
        Counted{"ControlCharacterAtSixteen", "[\"abcdefghijklmno\x1f\"]", 0},
        Counted{"LongString", "[\"" + std::string(100, 'a') + "\"]", 1},
        Counted{"EscapesInStrings", R"(["a\"b","\\","\n\u00e9\ud83d\ude00"])", 3},
        Counted{"Utf8InStrings", "[\"Spannung \xc3\xa4\",\"\xe2\x82\xac\"]", 2},
        Counted{"ExponentsThatFit", "[1e3,1E-7,-2.5e+300,1e-400]", 4},
        Counted{"LargestIntegerDigits", "[1" + std::string(307, '0') + "]", 1},
        Counted{"DeepNesting", nested(200), 1},
        // Not one array.
        Counted{"NoText", "", 0}, Counted{"OnlyBlanks", " \n", 0}, Counted{"AnObject", "{}", 0},
        Counted{"AString", R"("[1]")", 0}, Counted{"ANumber", "3", 0}, Counted{"NeverCloses", "[1", 0},
        Counted{"OnlyOpens", "[", 0}, Counted{"OnlyCloses", "]", 0}, Counted{"TrailingComma", "[1,]", 0},
        Counted{"LeadingComma", "[,1]", 0}, Counted{"NoComma", "[1 2]", 0},
        Counted{"TwoArrays", "[1] [2]", 0}, Counted{"TrailingCharacter", "[1]x", 0},
        Counted{"NulAfter", std::string("[1]\0", 4), 0}, Counted{"NulInside", std::string("[1,\0]", 5), 0},
        Counted{"BrokenLiteral", "[tru]", 0}, Counted{"LeadingZero", "[01]", 0},
        Counted{"BareMinus", "[-]", 0}, Counted{"PointWithoutDigits", "[1.]", 0},
        Counted{"PointFirst", "[.5]", 0}, Counted{"ExponentWithoutDigits", "[1e]", 0},
        Counted{"ExponentTooLarge", "[1e999]", 0},
        Counted{"IntegerTooLarge", "[9" + std::string(308, '0') + "]", 0},
        Counted{"ControlCharacterInString", "[\"a\x01\"]", 0},
        Counted{"InvalidUtf8InString", "[\"\xff\"]", 0}, Counted{"UnterminatedString", R"(["a])", 0},
        Counted{"BadEscape", R"(["\x"])", 0}, Counted{"KeyNotAString", "[{a:1}]", 0},
        Counted{"KeyWithoutColon", R"([{"a" 1}])", 0}, Counted{"TrailingCommaInObject", R"([{"a":1,}])", 0},
        Counted{"ArrayClosedByBrace", "[1}", 0}, Counted{"InnerArrayClosedByBrace", "[[1}]", 0},
        Counted{"DeepNestingUnclosed", nested(200).substr(1), 0}),
    [](const testing::TestParamInfo<Counted>& info) { return info.param.label; });

}  // namespace
}  // namespace korvane::json
