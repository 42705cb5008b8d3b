/*
 * Checks the text that number_text gives for finite doubles, and that a Writer puts null in place
 * of a value that is not finite. The finite cases form a table of values and exact texts, grouped
 * by the layout their size calls for.
 */
#include "json/number_format.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "json/writer.hpp"

namespace korvane::json {
namespace {

struct NumberCase {
  double value;
  std::string text;
};

class NumberFormat : public testing::TestWithParam<NumberCase> {};

// The digits are the fewest that read back as the same double, so 0.1 + 0.2 needs all seventeen.
// Comparing texts also tells -0.0 from 0.0, which are equal as doubles.
TEST_P(NumberFormat, WritesTheShortestDigitsInTheirLayout) {
  EXPECT_EQ(number_text(GetParam().value), GetParam().text);
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold; the literal itself rounds to the even
// neighbour, so the expected text ends in 2.
INSTANTIATE_TEST_SUITE_P(
    Examples, NumberFormat,
    testing::Values(
        // Whole values below 10^16 keep a ".0".
        NumberCase{0.0, "0.0"}, NumberCase{-0.0, "-0.0"}, NumberCase{1.0, "1.0"}, NumberCase{10.0, "10.0"},
        NumberCase{1000.0, "1000.0"}, NumberCase{9600.0, "9600.0"}, NumberCase{-2.0, "-2.0"},
        NumberCase{1e15, "1000000000000000.0"}, NumberCase{9007199254740993.0, "9007199254740992.0"},
        NumberCase{9999999999999998.0, "9999999999999998.0"},
        // From 10^16 up, exponent form without a plus sign and without a point when one digit is left.
        NumberCase{1e16, "1e16"}, NumberCase{-1e16, "-1e16"}, NumberCase{1.5e16, "1.5e16"},
        NumberCase{1.8446744073709552e19, "1.8446744073709552e19"}, NumberCase{1e300, "1e300"},
        NumberCase{std::numeric_limits<double>::max(), "1.7976931348623157e308"},
        // Plain decimals between 0.00001 and 10^16.
        NumberCase{0.1, "0.1"}, NumberCase{0.5, "0.5"}, NumberCase{12.75, "12.75"},
        NumberCase{-0.25, "-0.25"}, NumberCase{0.1 + 0.2, "0.30000000000000004"},
        NumberCase{123456789012345.6, "123456789012345.6"},
        NumberCase{1234567890123456.8, "1234567890123456.8"}, NumberCase{0.00001, "0.00001"},
        NumberCase{0.000012, "0.000012"}, NumberCase{-0.00001, "-0.00001"},
        // Below 0.00001, exponent form with a minus.
        NumberCase{0.000001, "1e-6"}, NumberCase{0.0000099, "9.9e-6"}, NumberCase{1.5e-7, "1.5e-7"},
        NumberCase{2.5e-7, "2.5e-7"}, NumberCase{-1.5e-7, "-1.5e-7"},
        NumberCase{std::numeric_limits<double>::denorm_min(), "5e-324"}));

// JSON has no notation for infinity or NaN. The 1.0 written afterwards shows that the null counts
// as an element and gets its comma.
TEST(NumberFormat, AValueThatIsNotFiniteIsWrittenAsNull) {
  for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    Writer writer(Layout::compact);
    writer.begin_array();
    writer.number(value);
    writer.number(1.0);
    writer.end_array();
    EXPECT_EQ(writer.take(), "[null,1.0]");
  }
}

}  // namespace
}  // namespace korvane::json
