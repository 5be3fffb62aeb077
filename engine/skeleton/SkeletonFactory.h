#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class ArmatureDisplay;
struct AtlasData;
struct SkeletonData;

// The shared factory of the skeletal-animation stand-in: loads skeleton data and texture
// atlas data (the project's own JSON forms, described in engine/README.md) and builds
// armature displays from them. Loaded data stays until clear().
class SkeletonFactory {
public:
    static SkeletonFactory& getInstance();

    // `name` "" keeps the name given inside the file. `scale` multiplies the skeleton's
    // positions; for an atlas it scales the sprites. False and one warning on standard error
    // when the file is missing or broken.
    bool loadSkeletonData(const std::string& file, const std::string& name = "", float scale = 1.f);
    bool loadTextureAtlasData(const std::string& file, const std::string& name = "", float scale = 1.f);

    // A display of the armature; empty names match the first data and atlas loaded. Never
    // null: an unknown armature gives an empty display and one warning.
    ArmatureDisplay* buildArmatureDisplay(const std::string& armatureName, const std::string& dataName = "",
                                          const std::string& skinName = "", const std::string& atlasName = "");

    bool hasSkeletonData(const std::string& name) const;
    void clear();

private:
    SkeletonFactory();
    ~SkeletonFactory();
    struct Atlas;
    std::vector<std::pair<std::string, std::shared_ptr<const SkeletonData>>> _skeletons;
    std::vector<std::unique_ptr<Atlas>> _atlases;
};

}  // namespace eng
