#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

// Resolves asset names: an absolute path stands as it is; a relative name is looked for
// under the default root first, then under each added search path, in order.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setDefaultRoot(const std::string& root);
    const std::string& getDefaultRoot() const { return _root; }
    // Relative paths are taken under the default root.
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _paths; }

    // The full path of the first match, or "" when the file is nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // The whole file, or nothing when it cannot be found or read.
    std::optional<std::string> getContents(const std::string& name) const;
    static std::optional<std::string> readFile(const std::string& path);
    // Writes atomically: a temporary file next to the target, then a rename.
    static bool writeFileAtomically(const std::string& path, const std::string& data);

private:
    std::string _root;
    std::vector<std::string> _paths;
};

}  // namespace eng
