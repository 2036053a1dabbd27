#pragma once
// The SDK's callback strings: the type in decimal digits, a comma, then the message (which may itself
// hold commas).
#include <optional>
#include <string>
#include <string_view>

namespace com::nimbus {

struct NimbusMessage {
  int type = 0;
  std::string msg;
};

// nullopt for a string without a comma, with an empty or non-numeric type, or a type outside int.
std::optional<NimbusMessage> ParseNimbusMessage(std::string_view text);

}  // namespace com::nimbus
