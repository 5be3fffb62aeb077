#pragma once

// Shared by the layout tests: the generated asset root as FileUtils' root for the duration of
// a test, and paths of the fixtures beside this file.

#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/render/Texture.h"
#include "tests/support/TestPaths.h"

namespace layouttest {

inline std::string fixture(const std::string& name) {
    return test::sourceDir() + "/tests/engine/layout/fixtures/" + name;
}

class AssetRoot {
public:
    AssetRoot() {
        eng::FileUtils& f = eng::FileUtils::getInstance();
        _root = f.getDefaultRoot();
        _paths = f.getSearchPaths();
        f.setDefaultRoot(test::buildDir() + "/assets");
        f.setSearchPaths({});
    }
    ~AssetRoot() {
        eng::FileUtils& f = eng::FileUtils::getInstance();
        f.setDefaultRoot(_root);
        f.setSearchPaths(_paths);
        eng::TextureCache::getInstance().removeAllTextures();
    }
    AssetRoot(const AssetRoot&) = delete;
    AssetRoot& operator=(const AssetRoot&) = delete;

private:
    std::string _root;
    std::vector<std::string> _paths;
};

}  // namespace layouttest
