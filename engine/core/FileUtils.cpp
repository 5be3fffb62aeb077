/*
 * Finds files by name and reads or replaces them whole. getContents() resolves a name through
 * fullPathForFilename() before reading, while readFile() and writeFileAtomically() take the path
 * as given, without the root or search paths. Lookups are not cached, so each one sees files added
 * or removed since the last.
 */
#include "engine/core/FileUtils.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

bool isRegularFile(const std::string& path) {
    // stat() follows symbolic links, so a link to a regular file passes and a directory does not.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

// Kept absolute, so that every resolved path is absolute too and a path resolved once can be
// resolved again (a particle file's picture is looked for beside the file).
void FileUtils::setDefaultRoot(const std::string& root) {
    std::error_code ignored;
    _root = root.empty() ? root : std::filesystem::absolute(root, ignored).lexically_normal().string();
    // absolute() returns an empty path on failure; the root is then kept as given.
    if (_root.empty()) _root = root;
}

void FileUtils::addSearchPath(const std::string& path) { _paths.push_back(path); }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { _paths = paths; }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    std::string candidate = join(_root, name);
    if (isRegularFile(candidate)) return candidate;
    for (const std::string& p : _paths) {
        // With root "/data" and search path "img", "a.png" is tried as /data/a.png, then
        // /data/img/a.png.
        std::string dir = (!p.empty() && p.front() == '/') ? p : join(_root, p);
        candidate = join(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

std::optional<std::string> FileUtils::getContents(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readFile(path);
}

std::optional<std::string> FileUtils::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file sets a failure flag on out only, so the result is an empty string, not
    // nullopt.
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) {
    // Beside the target, so the rename stays within one file system; the process id keeps two
    // processes from sharing a temporary file.
    std::string temp = path + ".tmp." + std::to_string(::getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // The call stands before "&& ok" in these steps, so the file is closed even after an earlier
    // failure.
    ok = (std::fflush(f) == 0) && ok;
    // Data is flushed to disk before the rename, so the target name does not come to stand for
    // unwritten contents.
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    // On failure the old target is left untouched and the temporary file is removed.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
