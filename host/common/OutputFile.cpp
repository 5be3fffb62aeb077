/*
 * Prepares folders and writes files, reporting failures as message text; prepareOutputPath also
 * stands alone for callers that write the file by other means.
 */
#include "host/common/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/FileUtils.h"

namespace host {

std::string prepareOutputPath(const std::string& path) {
    if (path.empty()) return "no file name";
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name such as "a.json" has no folder part, so there is nothing to create.
    if (parent.empty()) return "";
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) return "cannot create " + parent.string() + ": " + ec.message();
    return "";
}

std::string writeOutputFile(const std::string& path, const std::string& data) {
    std::string error = prepareOutputPath(path);
    if (!error.empty()) return error;
    // Cleared first, so an error left by an earlier call is not reported as the reason.
    errno = 0;
    if (!eng::FileUtils::writeFileAtomically(path, data))
        return "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    return "";
}

}  // namespace host
