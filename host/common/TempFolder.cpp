/*
 * Ties a uniquely named folder to the life of an object; when creation fails the path stays empty
 * and the destructor removes nothing.
 */
#include "host/common/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace host {

TempFolder::TempFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    std::string pattern = base + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer ending in a
    // null character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr) _path = buffer.data();
}

TempFolder::~TempFolder() {
    if (_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

}  // namespace host
