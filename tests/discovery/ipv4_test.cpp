#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commands/discovery/ipv4.hpp"

namespace korvane::discovery {
namespace {

struct ParseCase {
  std::string text;
  std::optional<std::string> dotted;  // the address as reported, when the text is accepted
  std::string error;
};

void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << '"' << c.text << '"';
}

class ParseIpv4 : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIpv4, AcceptsFourDecimalOctetsOnly) {
  const auto& c = GetParam();
  const auto parsed = parse_ipv4(c.text);
  if (c.dotted) {
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(ipv4_text(*parsed), *c.dotted);
  } else {
    ASSERT_FALSE(parsed.ok()) << ipv4_text(*parsed);
    EXPECT_EQ(parsed.error(), c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ParseIpv4,
                         ::testing::Values(ParseCase{"192.168.1.10", "192.168.1.10", ""},
                                           ParseCase{"192.168.001.+7", "192.168.1.7", ""},
                                           ParseCase{"0000000000255.0.0.0", "255.0.0.0", ""},
                                           ParseCase{"192.168.1", std::nullopt, "Invalid IP: 192.168.1"},
                                           ParseCase{"1.2.3.4.5", std::nullopt, "Invalid IP: 1.2.3.4.5"},
                                           ParseCase{"", std::nullopt, "Invalid IP: "},
                                           ParseCase{"192.168.1.300", std::nullopt, "Invalid IP octet: 300"},
                                           ParseCase{"1.2.3.256", std::nullopt, "Invalid IP octet: 256"},
                                           ParseCase{"192.168..1", std::nullopt, "Invalid IP octet: "},
                                           ParseCase{" 192.168.1.1", std::nullopt, "Invalid IP octet:  192"},
                                           ParseCase{"1.2.3.4 ", std::nullopt, "Invalid IP octet: 4 "},
                                           ParseCase{"1.2.3.-4", std::nullopt, "Invalid IP octet: -4"},
                                           ParseCase{"1.2.3.+", std::nullopt, "Invalid IP octet: +"},
                                           ParseCase{"1.2.3.++4", std::nullopt, "Invalid IP octet: ++4"},
                                           ParseCase{"1.x.3.y", std::nullopt, "Invalid IP octet: x"}));

TEST(Ipv4Number, FirstOctetIsMostSignificant) {
  EXPECT_EQ(ipv4_number({127, 0, 1, 2}), 0x7F000102U);
  EXPECT_EQ(ipv4_text(ipv4_octets(0x7F0000FFU + 1)), "127.0.1.0");
  EXPECT_EQ(ipv4_text(ipv4_octets(0xFFFFFFFFU)), "255.255.255.255");
}

}  // namespace
}  // namespace korvane::discovery
