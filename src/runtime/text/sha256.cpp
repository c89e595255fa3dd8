// The digest as hex digits; the digest itself is the platform's.
#include "runtime/text/sha256.h"

namespace km {

std::string sha256Hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * Sha256Digest().size());
  for (unsigned char byte : sha256Digest(bytes)) {
    hex += digits[byte >> 4];
    hex += digits[byte & 0xf];
  }
  return hex;
}

}  // namespace km
