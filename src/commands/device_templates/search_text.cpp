#include "commands/device_templates/search_text.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace korvane::device_templates {
namespace {

constexpr gunichar kCapitalSigma = 0x03A3;
constexpr gunichar kSmallSigma = 0x03C3;
constexpr gunichar kFinalSigma = 0x03C2;
constexpr gunichar kCapitalIWithDot = 0x0130;
constexpr gunichar kCombiningDotAbove = 0x0307;

// One decoded character, or a byte that is not UTF-8, kept as it is.
struct Piece {
  gunichar c = 0;
  bool decoded = true;
  char byte = 0;
};

bool is_cased(const Piece& p) {
  return p.decoded && (g_unichar_isupper(p.c) || g_unichar_islower(p.c) || g_unichar_istitle(p.c));
}

// Marks and modifiers, and the in-word punctuation of the word-break rules, which a word carries on through.
bool is_case_ignorable(const Piece& p) {
  static constexpr std::array<gunichar, 17> kMidWord = {0x0027, 0x002E, 0x003A, 0x00B7, 0x0387, 0x055F,
                                                        0x05F4, 0x2018, 0x2019, 0x2024, 0x2027, 0xFE13,
                                                        0xFE52, 0xFE55, 0xFF07, 0xFF0E, 0xFF1A};
  if (!p.decoded) return false;
  switch (g_unichar_type(p.c)) {
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_FORMAT:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_MODIFIER_SYMBOL:
      return true;
    default:
      return std::find(kMidWord.begin(), kMidWord.end(), p.c) != kMidWord.end();
  }
}

// A sigma is final when a cased letter comes before it and none after it, case-ignorable characters skipped.
bool is_word_final(const std::vector<Piece>& pieces, std::size_t at) {
  auto before =
      std::find_if_not(pieces.rend() - static_cast<std::ptrdiff_t>(at), pieces.rend(), is_case_ignorable);
  auto after =
      std::find_if_not(pieces.begin() + static_cast<std::ptrdiff_t>(at) + 1, pieces.end(), is_case_ignorable);
  return before != pieces.rend() && is_cased(*before) && !(after != pieces.end() && is_cased(*after));
}

std::vector<Piece> decode(std::string_view text) {
  std::vector<Piece> pieces;
  pieces.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // GLib refuses NUL inside a sequence that it checks; on its own it is the character U+0000.
    if (text[i] == '\0') {
      pieces.push_back({0, true, 0});
      ++i;
      continue;
    }
    gunichar c = g_utf8_get_char_validated(text.data() + i, static_cast<gssize>(text.size() - i));
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      pieces.push_back({0, false, text[i]});
      ++i;
      continue;
    }
    pieces.push_back({c, true, 0});
    i += static_cast<std::size_t>(g_utf8_skip[static_cast<unsigned char>(text[i])]);
  }
  return pieces;
}

void append_char(std::string& out, gunichar c) {
  std::array<char, 6> bytes{};
  auto size = static_cast<std::size_t>(g_unichar_to_utf8(c, bytes.data()));
  out.append(bytes.data(), size);
}

}  // namespace

std::string unicode_lowercase(std::string_view text) {
  auto pieces = decode(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    if (!p.decoded) {
      out.push_back(p.byte);
    } else if (p.c == kCapitalSigma) {
      append_char(out, is_word_final(pieces, i) ? kFinalSigma : kSmallSigma);
    } else if (p.c == kCapitalIWithDot) {
      out.push_back('i');
      append_char(out, kCombiningDotAbove);
    } else {
      append_char(out, g_unichar_tolower(p.c));
    }
  }
  return out;
}

std::string search_pattern(std::string_view search) {
  return "%" + unicode_lowercase(search) + "%";
}

}  // namespace korvane::device_templates
