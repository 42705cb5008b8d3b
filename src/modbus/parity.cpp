/*
 * Maps a parity name to its value regardless of case, with none for other text, and counts the
 * bits of a character.
 */
#include <glib.h>

#include <memory>

#include "modbus/serial_port.hpp"

namespace korvane::modbus {

Parity parity_from_text(std::string_view text) {
  // g_utf8_strdown requires valid UTF-8.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) == FALSE) return Parity::none;
  const std::unique_ptr<gchar, decltype(&g_free)> lowered(
      g_utf8_strdown(text.data(), static_cast<gssize>(text.size())), &g_free);
  const std::string_view folded(lowered.get());
  if (folded == "odd") return Parity::odd;
  if (folded == "even") return Parity::even;
  return Parity::none;
}

unsigned SerialSettings::bits_per_character() const {
  // One start bit comes first: 8 data bits, even parity and 1 stop bit make 11.
  return 1U + data_bits + (parity == Parity::none ? 0U : 1U) + stop_bits;
}

}  // namespace korvane::modbus
