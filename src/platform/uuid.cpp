/*
 * Draws 16 random bytes as 32 hex digits, overwrites the version and variant digits, then
 * hyphenates.
 */
#include "platform/uuid.hpp"

#include "platform/random_source.hpp"

namespace vorne::platform {

std::string new_uuid_v4() {
  std::string hex = random_hex(16);
  hex[12] = '4';  // version
  static constexpr char kVariant[] = "89ab";
  // Keeps the digit's low two bits: 'e' is 14, 14 & 3 is 2, giving 'a'.
  hex[16] = kVariant[std::stoi(hex.substr(16, 1), nullptr, 16) & 3];
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20);
}

}  // namespace vorne::platform
