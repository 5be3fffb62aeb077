/*
 * Builds a small folder tree and checks which of several equally named files a lookup returns, and
 * under what path. FileUtils and the current directory are shared by the whole process, so the
 * test saves both and puts them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/FileUtils.h"

namespace fs = std::filesystem;

// Search order and paths: the default root first, then the added paths in order; resolved
// paths are absolute even for a relative root, so they can be resolved again.
TEST(FileUtils, SearchOrderAndAbsolutePaths) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string savedRoot = files.getDefaultRoot();
    const auto savedPaths = files.getSearchPaths();
    const fs::path base = fs::temp_directory_path() / ("lunavelle-files-" + std::to_string(::getpid()));
    fs::create_directories(base / "root/common");
    fs::create_directories(base / "root/sound");
    auto touch = [](const fs::path& p) { std::fclose(std::fopen(p.c_str(), "w")); };
    touch(base / "root/both.png");
    touch(base / "root/common/both.png");
    touch(base / "root/common/only_common.png");
    // Also present in common, so the result shows that the earlier search path wins.
    touch(base / "root/sound/only_common.png");

    const fs::path cwd = fs::current_path();
    // The relative root set below is resolved against this directory.
    fs::current_path(base);
    files.setDefaultRoot("root");
    files.setSearchPaths({"common", "sound"});
    const std::string root = (base / "root").string();
    EXPECT_EQ(files.fullPathForFilename("both.png"), root + "/both.png");
    EXPECT_EQ(files.fullPathForFilename("only_common.png"), root + "/common/only_common.png");
    EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
    const std::string again = files.fullPathForFilename(files.fullPathForFilename("only_common.png"));
    EXPECT_EQ(again, root + "/common/only_common.png");

    // Left before remove_all, so the process does not stand in a deleted directory.
    fs::current_path(cwd);
    files.setDefaultRoot(savedRoot);
    files.setSearchPaths(savedPaths);
    fs::remove_all(base);
}
