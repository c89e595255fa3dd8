// SHA-256 from OpenSSL's libcrypto, through its SHA-256 functions (marked
// deprecated since OpenSSL 3.0, still kept and tested there) rather than the
// EVP interface: EVP brings in all of libcrypto's providers, four times the
// program's size, and a start a quarter slower.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include "runtime/text/sha256.h"

namespace km {

Sha256Digest sha256Digest(std::string_view bytes) {
  SHA256_CTX context;
  SHA256_Init(&context);
  SHA256_Update(&context, bytes.data(), bytes.size());
  Sha256Digest digest;
  SHA256_Final(digest.data(), &context);
  return digest;
}

}  // namespace km
