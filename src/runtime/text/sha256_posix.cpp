// SHA-256 from OpenSSL's libcrypto, its shared library loaded when the first
// digest is asked for. Only the journal's commands hash, and libcrypto sets
// itself up as it is loaded: linked into the program, that ran at every
// start, asking the processor for its features one CPUID at a time, which a
// virtual machine answers slowly (some 2 % of a start to the list).
// Through its SHA-256 functions (marked deprecated since OpenSSL 3.0, still
// kept and tested there) rather than the EVP interface, which would set up
// libcrypto's providers as well.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <dlfcn.h>
#include <openssl/opensslv.h>
#include <openssl/sha.h>

#include <string>

#include "runtime/errors/runtime_error.h"
#include "runtime/text/sha256.h"

namespace km {

namespace {

// The shared library of the OpenSSL the program is built with.
constexpr const char* libcryptoName = "libcrypto.so.3";
static_assert(OPENSSL_SHLIB_VERSION == 3, "libcryptoName names the shared library of OpenSSL 3");

[[noreturn]] void raiseUnavailable() {
  const char* why = dlerror();
  raiseError(errSystem, atOpenSavedGame,
             std::string("SHA-256: OpenSSL's libcrypto could not be loaded: ") + (why ? why : libcryptoName));
}

struct Sha256Functions {
  decltype(&SHA256_Init) init;
  decltype(&SHA256_Update) update;
  decltype(&SHA256_Final) final;
};

template <typename Function>
Function functionOf(void* library, const char* name) {
  void* found = dlsym(library, name);
  if (found == nullptr) raiseUnavailable();
  return reinterpret_cast<Function>(found);
}

Sha256Functions loadSha256() {
  void* library = dlopen(libcryptoName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) raiseUnavailable();
  return {functionOf<decltype(&SHA256_Init)>(library, "SHA256_Init"),
          functionOf<decltype(&SHA256_Update)>(library, "SHA256_Update"),
          functionOf<decltype(&SHA256_Final)>(library, "SHA256_Final")};
}

// Loaded once and kept to the end: --verify hashes tens of thousands of files.
const Sha256Functions& sha256Functions() {
  static const Sha256Functions functions = loadSha256();
  return functions;
}

}  // namespace

Sha256Digest sha256Digest(std::string_view bytes) {
  const Sha256Functions& sha256 = sha256Functions();
  SHA256_CTX context;
  sha256.init(&context);
  sha256.update(&context, bytes.data(), bytes.size());
  Sha256Digest digest;
  sha256.final(digest.data(), &context);
  return digest;
}

}  // namespace km
