// SHA-256 of a byte string: the journal's proof that a kept file is still
// the file that was kept.
//
// The digest comes from the platform's own well-kept implementation, which
// uses the processor's SHA instructions where it has them: OpenSSL's
// libcrypto on POSIX systems (sha256_posix.cpp), the system's CNG
// (bcrypt.dll) on Windows (sha256_windows.cpp), so nothing is shipped beside
// the program there.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace km {

using Sha256Digest = std::array<unsigned char, 32>;

Sha256Digest sha256Digest(std::string_view bytes);

// The digest as 64 lower-case hex digits, as snapshot.json keeps it.
std::string sha256Hex(std::string_view bytes);

}  // namespace km
