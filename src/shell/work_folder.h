// The folder the program works in (--dir, or the current one), checked
// before anything runs, so that a wrong --dir gets a plain answer.
#pragma once

#include <filesystem>
#include <string>

#include "runtime/files/files.h"

namespace km {

// What keeps the program from working in folder, as the end of a sentence
// naming it ("no such folder", "not a folder", "no permission to read this
// folder"); empty when the folder can be listed and its files opened.
std::string workFolderProblem(FileSystem& files, const std::filesystem::path& folder);

}  // namespace km
