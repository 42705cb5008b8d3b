#include <gtest/gtest.h>

#include <string>

#include "commands/modbus/data_type_hint.hpp"
#include "commands/modbus/scan_failure.hpp"

namespace korvane::scanner {
namespace {

struct HintCase {
  std::uint16_t value;
  bool has_previous;
  std::uint16_t previous;
  std::string hint;
};

void PrintTo(const HintCase& c, std::ostream* out) {
  *out << std::hex << "0x" << c.value << (c.has_previous ? " after 0x" : " first") << c.previous;
}

class GuessDataType : public ::testing::TestWithParam<HintCase> {};

TEST_P(GuessDataType, TakesTheFirstRuleThatHolds) {
  const auto& c = GetParam();
  EXPECT_EQ(guess_data_type(c.value, c.has_previous, c.previous), c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, GuessDataType,
    ::testing::Values(HintCase{0x0000, false, 0, "Zero"}, HintCase{0x0000, true, 0x3F80, "Zero"},
                      HintCase{0x4142, false, 0, "ASCII?"}, HintCase{0x2020, false, 0, "ASCII?"},
                      HintCase{0x7E7E, false, 0, "ASCII?"}, HintCase{0x7F41, false, 0, "UInt16"},
                      HintCase{0x411F, false, 0, "Float32?"}, HintCase{0x3F80, false, 0, "Float32?"},
                      HintCase{0x3F00, false, 0, "Float32?"}, HintCase{0x4700, false, 0, "Float32?"},
                      HintCase{0x4701, false, 0, "UInt16"}, HintCase{0x3EFF, false, 0, "UInt16"},
                      HintCase{0x4701, true, 0x3F80, "Float32?"}, HintCase{0x1234, true, 0x3F80, "Float32?"},
                      HintCase{0x1234, true, 0x4701, "UInt16"}, HintCase{0x1234, false, 0x3F80, "UInt16"}));

struct FailureCase {
  std::string text;
  std::uint8_t code;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << '"' << c.text << '"';
}

class ClassifyScanFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ClassifyScanFailure, NamesOnlyTheFirstThreeExceptions) {
  EXPECT_EQ(classify_scan_failure(GetParam().text), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ClassifyScanFailure,
    ::testing::Values(FailureCase{"exc:IllegalFunction", 1}, FailureCase{"exc:IllegalDataAddress", 2},
                      FailureCase{"exc:IllegalDataValue", 3}, FailureCase{"exc:ServerDeviceBusy", 0},
                      FailureCase{"exc:Custom(2)", 0}, FailureCase{"exc:", 0}, FailureCase{"exc", 0},
                      FailureCase{"IllegalDataAddress", 0}, FailureCase{"Unsupported FC", 0},
                      FailureCase{"Connection reset by peer", 0}));

TEST(ScanFailureText, NamesExceptionsAfterThePrefix) {
  EXPECT_EQ(scan_failure_text(modbus::Error::exception(2)), "exc:IllegalDataAddress");
  EXPECT_EQ(scan_failure_text(modbus::Error::exception(7)), "exc:Custom(7)");
  EXPECT_EQ(scan_failure_text(modbus::Error::transport("Broken pipe")), "Broken pipe");
}

}  // namespace
}  // namespace korvane::scanner
