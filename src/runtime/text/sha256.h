// SHA-256 (FIPS 180-4) of a byte string, as 64 lower-case hex digits: the
// journal's proof that a kept file is still the file that was kept.
//
// Our own small implementation, the same on every build: Debian's only
// hash library for mingw-w64 comes as DLLs to ship beside the program, and
// the files hashed here are a few hundred KiB at most.
#pragma once

#include <string>
#include <string_view>

namespace km {

std::string sha256Hex(std::string_view bytes);

}  // namespace km
