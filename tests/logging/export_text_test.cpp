/*
 * Checks the CSV and JSON texts built from in-memory log points, and the UTC date text that the
 * CSV rows carry, against literal strings. No backend or file takes part: a test hands points to
 * log_csv_text or log_json_text and inspects the string that comes back. Single-row tests cut the
 * header off by the length of kHeader, so that constant has to equal the exporter's first line,
 * line break included.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "commands/logging/log_export_text.hpp"
#include "commands/logging/utc_datetime.hpp"

namespace korvane::logging {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const std::string kHeader = "timestamp,datetime,address,fc,raw_value,interpreted_value,label\n";

// Only the value and the label vary; the fixed time stamp, address, function code and raw value
// are spelled out again in the expected row of the quoting test, so change both together.
LogDataPoint point(double value, std::string label = "V") {
  return {1700000000123, 7, 3, 17254, value, std::move(label)};
}

// The interpreted value column of a single-row CSV text.
std::string csv_value(double value) {
  // Takes what stands between the last two commas. In "...,17254,230.5000,V" these enclose
  // 230.5000. This holds only because the default label "V" has no comma.
  const std::string text = log_csv_text(std::vector{point(value)});
  const auto line = text.substr(kHeader.size());
  const auto last = line.rfind(',');
  const auto before = line.rfind(',', last - 1);
  return line.substr(before + 1, last - before - 1);
}

struct ValueCase {
  double value;
  std::string csv;
  std::string json;
};

TEST(LogExportText, WritesValuesWithFourDecimalsInCsvAndShortestInJson) {
  // The two formats lose different things: 1e-7 shrinks to 0.0000 in CSV but survives in JSON,
  // while infinity is kept as "inf" in CSV and becomes null in JSON, which has no such number.
  const ValueCase cases[] = {
      {230.5, "230.5000", "230.5"},
      {1.0, "1.0000", "1.0"},
      {0.00004, "0.0000", "0.00004"},
      {1e-7, "0.0000", "1e-7"},
      {-1.0, "-1.0000", "-1.0"},
      {65535.0, "65535.0000", "65535.0"},
      {0.1, "0.1000", "0.1"},
      // exact binary ties round to the even digit
      {0.03125, "0.0312", "0.03125"},
      {0.09375, "0.0938", "0.09375"},
      {1e17, "100000000000000000.0000", "1e17"},
      {kInf, "inf", "null"},
      {-kInf, "-inf", "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(csv_value(c.value), c.csv) << c.value;
    const std::string json = log_json_text(std::vector{point(c.value)});
    // The comma and line break after the value make the match exact; without them an expected 1.0
    // would also be found in 1.05.
    EXPECT_NE(json.find("\"interpreted_value\": " + c.json + ",\n"), std::string::npos) << json;
  }
}

TEST(LogExportText, WritesTheUtcDateAndTimeOfATimestamp) {
  // Negative times must round down, not towards zero: -1 is the last millisecond of 1969. Years
  // past 9999 get a plus sign, and a time outside the calendar range gives an empty text instead
  // of a wrapped date.
  const std::pair<std::int64_t, std::string> cases[] = {
      {0, "1970-01-01 00:00:00.000"},
      {-1, "1969-12-31 23:59:59.999"},
      {1700000000123, "2023-11-14 22:13:20.123"},
      {-62135596800000, "0001-01-01 00:00:00.000"},
      {-62167219200001, "-0001-12-31 23:59:59.999"},
      {253402300800000, "+10000-01-01 00:00:00.000"},
      {951782400000, "2000-02-29 00:00:00.000"},
      // the last and first instants of the calendar range, and one beyond each
      {8210266876799999, "+262142-12-31 23:59:59.999"},
      {8210266876800000, ""},
      {-8334601228800000, "-262143-01-01 00:00:00.000"},
      {-8334601228800001, ""},
      {std::numeric_limits<std::int64_t>::max(), ""},
      {std::numeric_limits<std::int64_t>::min(), ""},
  };
  for (const auto& [millis, text] : cases)
    EXPECT_EQ(utc_datetime_text(millis), text) << millis;
}

TEST(LogExportText, AnEmptyExportIsTheHeaderAloneOrAnEmptyArray) {
  EXPECT_EQ(log_csv_text({}), kHeader);
  EXPECT_EQ(log_json_text({}), "[]");
}

TEST(LogExportText, WritesWholeLinesAndPrettyObjects) {
  // The second label mixes a multi-byte letter, quotes, a backslash, a slash, a tab and a control
  // byte. CSV doubles the quotes and leaves the rest raw; JSON escapes all but the letter and the
  // slash.
  const std::vector<LogDataPoint> points = {{0, 40001, 4, 65535, -1.0, "Temp"},
                                            {-1, 0, 1, 1, kInf, "Zoë \"x\"\\/\t\x01"}};
  EXPECT_EQ(log_csv_text(points), kHeader +
                                      "0,1970-01-01 00:00:00.000,40001,4,65535,-1.0000,Temp\n"
                                      "-1,1969-12-31 23:59:59.999,0,1,1,inf,\"Zoë \"\"x\"\"\\/\t\x01\"\n");
  EXPECT_EQ(log_json_text(points),
            "[\n"
            "  {\n"
            "    \"timestamp\": 0,\n"
            "    \"address\": 40001,\n"
            "    \"fc\": 4,\n"
            "    \"raw_value\": 65535,\n"
            "    \"interpreted_value\": -1.0,\n"
            "    \"label\": \"Temp\"\n"
            "  },\n"
            "  {\n"
            "    \"timestamp\": -1,\n"
            "    \"address\": 0,\n"
            "    \"fc\": 1,\n"
            "    \"raw_value\": 1,\n"
            "    \"interpreted_value\": null,\n"
            "    \"label\": \"Zoë \\\"x\\\"\\\\/\\t\\u0001\"\n"
            "  }\n"
            "]");
}

TEST(LogExportText, QuotesOnlyLabelsThatWouldBreakTheLine) {
  // A comma, a quote, a line feed or a carriage return brings on the quoting, and inner quotes are
  // doubled, so a label of one quote becomes four. Semicolons, outer spaces and the empty label
  // stay bare.
  const std::pair<std::string, std::string> cases[] = {
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\rhere", "\"cr\rhere\""},
      {"\"", "\"\"\"\""},
      {"", ""},
      {"plain label; with 'quotes' and ünïcode", "plain label; with 'quotes' and ünïcode"},
      {" spaced ", " spaced "},
  };
  for (const auto& [label, field] : cases) {
    const std::string text = log_csv_text(std::vector{point(1.0, label)});
    EXPECT_EQ(text.substr(kHeader.size()),
              "1700000000123,2023-11-14 22:13:20.123,7,3,17254,1.0000," + field + "\n")
        << label;
  }
}

}  // namespace
}  // namespace korvane::logging
