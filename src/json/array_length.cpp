/*
 * Counts the elements of a JSON array in one pass, skipping over each value, and gives up with 0
 * at the first thing that does not fit.
 */
#include "json/array_length.hpp"

#include "json/text_parser.hpp"

namespace korvane::json {

std::uint64_t array_length(std::string_view text) {
  TextParser parser(text);
  if (parser.skip_whitespace() != '[') return 0;
  parser.eat();
  std::uint64_t count = 0;
  bool first = true;
  for (;;) {
    auto more = parser.next_element(first);
    if (!more) return 0;
    if (!*more) break;
    if (!parser.skip_value(true)) return 0;
    ++count;
  }
  parser.eat();
  // Text left over after the array voids the count: "[1,2] x" gives 0, not 2.
  if (!parser.end()) return 0;
  return count;
}

}  // namespace korvane::json
