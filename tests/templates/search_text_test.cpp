#include <gtest/gtest.h>

#include <string>

#include "commands/device_templates/search_text.hpp"

namespace korvane::device_templates {
namespace {

struct Lowering {
  std::string text;
  std::string lowered;
};

const Lowering kLowerings[] = {
    {"SDM630", "sdm630"},
    {"Énergie ÀÇ", "énergie àç"},
    // Final sigma is \xcf\x82, the other small sigma \xcf\x83.
    {"ΟΔΟΣ", "οδο\xcf\x82"},
    {"ΟΔΟΣ ΑΣ", "οδο\xcf\x82 α\xcf\x82"},
    {"ΣΑ", "\xcf\x83α"},
    {"Σ", "\xcf\x83"},
    {"Α.Σ.", "α.\xcf\x82."},
    {"ΑΣ'Α", "α\xcf\x83'α"},
    {"İstanbul", "i\xcc\x87stanbul"},
    {"%_[", "%_["},
    {std::string("A\0B", 3), std::string("a\0b", 3)},
    {"A\xff"
     "B",
     "a\xff"
     "b"},
};

TEST(SearchText, LowersByTheDefaultUnicodeMapping) {
  for (const auto& c : kLowerings)
    EXPECT_EQ(unicode_lowercase(c.text), c.lowered) << c.text;
}

TEST(SearchText, PatternIsTheLoweredTextBetweenPercentSigns) {
  EXPECT_EQ(search_pattern("Mid_%"), "%mid_%%");
  EXPECT_EQ(search_pattern(" "), "% %");
}

}  // namespace
}  // namespace korvane::device_templates
