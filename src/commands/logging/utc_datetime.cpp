#include "commands/logging/utc_datetime.hpp"

#include <cstdio>

namespace korvane::logging {
namespace {

constexpr std::int64_t floor_div(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// The remainder that goes with floor_div: from 0 to divisor - 1.
constexpr std::int64_t floor_mod(std::int64_t value, std::int64_t divisor) {
  const std::int64_t remainder = value % divisor;
  return remainder < 0 ? remainder + divisor : remainder;
}

struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// Days since 1970-01-01 to the proleptic Gregorian date (H. Hinnant's civil_from_days).
constexpr CivilDate civil_from_days(std::int64_t days) {
  days += 719468;
  const std::int64_t era = floor_div(days, 146097);
  const auto day_of_era = static_cast<unsigned>(days - era * 146097);
  const unsigned year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const unsigned shifted_month = (5 * day_of_year + 2) / 153;
  const unsigned day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  const unsigned month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  const std::int64_t year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

constexpr std::int64_t kMinYear = -262143;
constexpr std::int64_t kMaxYear = 262142;

}  // namespace

std::string utc_datetime_text(std::int64_t millis) {
  const std::int64_t seconds = floor_div(millis, 1000);
  const std::int64_t milli_of_second = floor_mod(millis, 1000);
  const std::int64_t days = floor_div(seconds, 86400);
  const std::int64_t second_of_day = floor_mod(seconds, 86400);
  const CivilDate date = civil_from_days(days);
  if (date.year < kMinYear || date.year > kMaxYear) return {};

  char text[48];
  const char* year_format = (date.year < 0 || date.year > 9999) ? "%+05lld" : "%04lld";
  int length = std::snprintf(text, sizeof text, year_format, static_cast<long long>(date.year));
  length += std::snprintf(
      text + length, sizeof text - static_cast<std::size_t>(length), "-%02u-%02u %02lld:%02lld:%02lld.%03lld",
      date.month, date.day, static_cast<long long>(second_of_day / 3600),
      static_cast<long long>(second_of_day / 60 % 60), static_cast<long long>(second_of_day % 60),
      static_cast<long long>(milli_of_second));
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace korvane::logging
