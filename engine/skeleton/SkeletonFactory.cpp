/*
 * Loads skeleton and atlas files into two lists held by one shared instance, and builds displays
 * by searching those lists in load order. Each load parses into a fresh object that joins its list
 * only after parsing succeeds, so a failed load leaves earlier data as it was. Skeleton data is
 * shared with the displays through a shared pointer, while atlases are owned by the factory and
 * passed on as plain pointers.
 */
#include "engine/skeleton/SkeletonFactory.h"

#include <cstdio>
#include <optional>

#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

// Held by unique_ptr, so an atlas keeps its address when the list grows.
struct SkeletonFactory::Atlas {
    std::string name;
    AtlasData data;
    float scale = 1.f;
};

namespace {

void warnAbout(const char* what, const std::string& file, const std::string& message) {
    warnf("skeleton", "%s \"%s\": %s", what, file.c_str(), message.c_str());
}

// "ui/hero.json" gives "ui"; a bare file name gives "".
std::string folderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace

SkeletonFactory& SkeletonFactory::getInstance() {
    static SkeletonFactory instance;
    return instance;
}

// Defaulted here rather than in the header because destroying the atlas list needs the complete
// Atlas type.
SkeletonFactory::SkeletonFactory() = default;
SkeletonFactory::~SkeletonFactory() = default;

bool SkeletonFactory::loadSkeletonData(const std::string& file, const std::string& name, float scale) {
    std::optional<std::string> text = FileUtils::getInstance().getContents(file);
    if (!text) {
        warnAbout("skeleton data", file, "file not found or unreadable");
        return false;
    }
    auto data = std::make_shared<SkeletonData>();
    std::string error;
    if (!parseSkeletonData(*text, scale, *data, error)) {
        warnAbout("skeleton data", file, error);
        return false;
    }
    // A name already in use is not replaced. The earlier entry is searched first, and the later
    // one serves just the armatures the earlier one lacks.
    _skeletons.emplace_back(name.empty() ? data->name : name, data);
    return true;
}

bool SkeletonFactory::loadTextureAtlasData(const std::string& file, const std::string& name, float scale) {
    std::optional<std::string> text = FileUtils::getInstance().getContents(file);
    if (!text) {
        warnAbout("texture atlas", file, "file not found or unreadable");
        return false;
    }
    auto atlas = std::make_unique<Atlas>();
    std::string error;
    if (!parseAtlasData(*text, folderOf(file), atlas->data, error)) {
        warnAbout("texture atlas", file, error);
        return false;
    }
    atlas->name = name.empty() ? atlas->data.name : name;
    // The skeleton scale is applied during parsing, but the atlas scale is kept beside the data
    // and handed to each display built with it.
    atlas->scale = scale;
    _atlases.push_back(std::move(atlas));
    return true;
}

bool SkeletonFactory::hasSkeletonData(const std::string& name) const {
    for (const auto& s : _skeletons)
        if (s.first == name) return true;
    return false;
}

ArmatureDisplay* SkeletonFactory::buildArmatureDisplay(const std::string& armatureName, const std::string& dataName,
                                                       const std::string& skinName, const std::string& atlasName) {
    (void)skinName;  // one skin per armature in this stand-in
    for (const auto& skeleton : _skeletons) {
        if (!dataName.empty() && skeleton.first != dataName) continue;
        for (const ArmatureData& armature : skeleton.second->armatures) {
            if (armature.name != armatureName) continue;
            // The named atlas; with no name, the one named like the skeleton, else the first.
            const Atlas* atlas = nullptr;
            // With no atlas name, skeleton "hero" and atlases "ui" and "hero", this picks "hero";
            // without a "hero" atlas the fallback below takes "ui". An atlas name that matches
            // nothing gets no fallback, and the display is created with no atlas and scale 1.
            for (const auto& a : _atlases)
                if (atlas == nullptr && a->name == (atlasName.empty() ? skeleton.first : atlasName)) atlas = a.get();
            if (atlas == nullptr && atlasName.empty() && !_atlases.empty()) atlas = _atlases.front().get();
            // `armature` points into the skeleton data, so the shared pointer that owns it must go
            // along.
            return ArmatureDisplay::create(skeleton.second, &armature, atlas ? atlas->data.picture : std::string(),
                                           atlas ? &atlas->data : nullptr, atlas ? atlas->scale : 1.f);
        }
    }
    warnAbout("armature", armatureName, "not in the loaded skeleton data; using an empty display");
    return ArmatureDisplay::createEmpty();
}

void SkeletonFactory::clear() {
    _skeletons.clear();
    _atlases.clear();
}

}  // namespace eng
