/*
 * Splits a callback string at its first comma, so "1,a,b" gives type 1 and message "a,b".
 */
#include "services/NimbusMessage.h"

#include <charconv>

namespace com::nimbus {

std::optional<NimbusMessage> ParseNimbusMessage(std::string_view text) {
  size_t comma = text.find(',');
  if (comma == std::string_view::npos || comma == 0) return std::nullopt;
  std::string_view head = text.substr(0, comma);
  int type = 0;
  auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), type);
  // from_chars stops at the first non-digit, so the end check refuses "12x,a".
  if (ec != std::errc() || end != head.data() + head.size()) return std::nullopt;
  return NimbusMessage{type, std::string(text.substr(comma + 1))};
}

}  // namespace com::nimbus
