// SHA-256 from the system's CNG (bcrypt.dll), there in every Windows since
// Vista.
#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <string>

#include "runtime/errors/runtime_error.h"
#include "runtime/text/sha256.h"

namespace km {

namespace {

[[noreturn]] void raiseRefused(NTSTATUS status) {
  raiseError(errSystem, atOpenSavedGame,
             "SHA-256: the system refused to hash (status " +
                 std::to_string(static_cast<unsigned long>(status)) + ")");
}

// The algorithm's and the hash's handles, closed however the hashing ends.
struct Provider {
  BCRYPT_ALG_HANDLE handle = nullptr;
  ~Provider() {
    if (handle) BCryptCloseAlgorithmProvider(handle, 0);
  }
};
struct Hash {
  BCRYPT_HASH_HANDLE handle = nullptr;
  ~Hash() {
    if (handle) BCryptDestroyHash(handle);
  }
};

}  // namespace

Sha256Digest sha256Digest(std::string_view bytes) {
  Provider provider;
  if (NTSTATUS status = BCryptOpenAlgorithmProvider(&provider.handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
      !BCRYPT_SUCCESS(status))
    raiseRefused(status);
  Hash hash;  // its object kept by the system (no buffer given)
  if (NTSTATUS status = BCryptCreateHash(provider.handle, &hash.handle, nullptr, 0, nullptr, 0, 0);
      !BCRYPT_SUCCESS(status))
    raiseRefused(status);
  // The system takes at most a ULONG's worth of bytes a call.
  constexpr size_t mostAtOnce = 1u << 30;
  for (size_t done = 0; done < bytes.size();) {
    ULONG part = static_cast<ULONG>(std::min(bytes.size() - done, mostAtOnce));
    auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + done));
    if (NTSTATUS status = BCryptHashData(hash.handle, data, part, 0); !BCRYPT_SUCCESS(status))
      raiseRefused(status);
    done += part;
  }
  Sha256Digest digest;
  if (NTSTATUS status = BCryptFinishHash(hash.handle, digest.data(), static_cast<ULONG>(digest.size()), 0);
      !BCRYPT_SUCCESS(status))
    raiseRefused(status);
  return digest;
}

}  // namespace km
