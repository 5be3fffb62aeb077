#pragma once

#include <string>

namespace host {

// Creates the missing folders above `path` (a file the host is about to write). Returns ""
// or a message saying what failed.
std::string prepareOutputPath(const std::string& path);

// Writes `data` to `path` through a temporary file and a rename, creating missing folders.
// Returns "" or a message saying what failed.
std::string writeOutputFile(const std::string& path, const std::string& data);

}  // namespace host
