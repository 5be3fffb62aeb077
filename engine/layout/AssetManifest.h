#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

// One placeholder picture of the picture manifest (assets/pictures.json, described in
// assets/README.md).
struct ManifestPicture {
    std::string name;  // path under the asset root: "loader/loading.png"
    int width = 0;
    int height = 0;
    Color3B color;
    uint8_t alpha = 255;
    std::string shape = "rect";
    std::string label;  // drawn on the picture; the short file name when empty
};

// The picture manifest at run time: lets a picture that is missing still show at the size it
// was meant to have. Names are looked up as the game asks for them: as they stand, then under
// each relative search path of FileUtils (the game asks "clear.png" for "common/clear.png").
class AssetManifest {
public:
    static constexpr int kMaxSide = 8192;

    static AssetManifest& getInstance();

    // Parses a manifest's text; false with a message naming the bad entry.
    static bool parsePictures(const std::string& text, std::vector<ManifestPicture>& out, std::string& error);
    static const std::vector<std::string>& shapes();

    // Reads the manifest through FileUtils, replacing what was known; false and one warning on
    // standard error when it is missing or broken.
    bool loadPictures(const std::string& file = "pictures.json");
    void setPictures(std::vector<ManifestPicture> pictures);
    void clear();
    const ManifestPicture* findPicture(const std::string& name) const;
    std::optional<Size> pictureSize(const std::string& name) const;
    size_t size() const { return _pictures.size(); }

    // Gives the texture cache's placeholders the manifest's sizes.
    void installPlaceholderSizes();

private:
    AssetManifest() = default;
    std::vector<ManifestPicture> _pictures;
    std::unordered_map<std::string, size_t> _byName;
};

}  // namespace eng
