// The check of the batch report's JSON and CSV forms, in a file of its own
// that is built without coverage feedback: the fuzzer is to explore the
// program, not the JSON parser the check reads the document with.
#pragma once

#include <filesystem>

#include "support/memory_file_system.h"

namespace km::fuzz {

// The JSON and CSV of slot 1 in folder, after the text batch report of it
// ended with textStatus.
void checkDataFormats(km::test::MemoryFileSystem& files, const std::filesystem::path& folder, int textStatus);

}  // namespace km::fuzz
