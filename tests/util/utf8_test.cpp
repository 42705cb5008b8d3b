#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "util/utf8.hpp"

namespace korvane {
namespace {

// The text with `inserted` put in at the place `at`.
std::string with_inserted(const std::string& text, std::size_t at, std::string_view inserted) {
  std::string result = text;
  result.insert(at, inserted);
  return result;
}

// Every length and place around the sixteen- and eight-byte steps of the quick ASCII scan.
TEST(Utf8, FindsWhatIsNotUtf8WhereverItStands) {
  for (std::size_t length = 0; length <= 40; ++length) {
    const std::string ascii(length, 'a');
    EXPECT_TRUE(is_utf8(ascii)) << length;
    EXPECT_EQ(with_valid_utf8(ascii), ascii);
    for (std::size_t at = 0; at <= length; ++at) {
      EXPECT_TRUE(is_utf8(with_inserted(ascii, at, "\xc3\xa9"))) << at;
      EXPECT_TRUE(is_utf8(with_inserted(ascii, at, std::string_view("\0", 1)))) << at;
      EXPECT_FALSE(is_utf8(with_inserted(ascii, at, "\xff"))) << at;
      EXPECT_FALSE(is_utf8(with_inserted(ascii, at, "\xc3"))) << at;
      EXPECT_EQ(with_valid_utf8(with_inserted(ascii, at, "\xff")), with_inserted(ascii, at, "\xef\xbf\xbd"))
          << at;
    }
  }
}

TEST(Utf8, JudgesSequencesAsTheStandardDoes) {
  EXPECT_TRUE(is_utf8("\xe2\x82\xac\xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"));  // €, 😀, U+10FFFF
  EXPECT_FALSE(is_utf8("\xc0\xaf"));                                      // overlong
  EXPECT_FALSE(is_utf8("\xed\xa0\x80"));                                  // a surrogate
  EXPECT_FALSE(is_utf8("\xf4\x90\x80\x80"));                              // above U+10FFFF
  EXPECT_FALSE(is_utf8("\xe2\x82"));                                      // cut short
  EXPECT_FALSE(is_utf8("\xe2\x82\xac\x80"));                              // a continuation byte alone
}

}  // namespace
}  // namespace korvane
