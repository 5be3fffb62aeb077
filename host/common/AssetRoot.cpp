/*
 * Finds folders relative to the running program rather than the working directory, so a build can
 * be started from anywhere; failures come back as an empty string, not as an exception.
 */
#include "host/common/AssetRoot.h"

#include <filesystem>
#include <system_error>

namespace host {

std::string executableDirectory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    return exe.parent_path().string();
}

std::string findAssetRoot() {
    std::string bin = executableDirectory();
    if (bin.empty()) return "";
    std::error_code ec;
    // For /b/bin/host the folder is /b/bin and its parent /b, which gives /b/assets.
    std::filesystem::path root = std::filesystem::path(bin).parent_path() / "assets";
    if (!std::filesystem::is_directory(root, ec)) return "";
    return root.lexically_normal().string();
}

}  // namespace host
