/*
 * Reads picture files and keeps each decoded picture in a list under its file name, with separate
 * lists for canvases and brushes, so a canvas that was painted on is still painted when it is
 * asked for again.
 */
#include "game/toolkit/DrawImageManager.h"

#include "engine/core/FileUtils.h"

namespace game {

void DrawImageManager::loadImage(const std::string& fileName, eng::Image& image) {
    const std::string path = eng::FileUtils::getInstance().fullPathForFilename(fileName);
    if (path.empty() || !image.initWithFile(path)) image = eng::Image();
}

eng::Image* DrawImageManager::findOrLoad(std::vector<DrawImageIcon>& icons, const std::string& fileName) {
    for (DrawImageIcon& icon : icons)
        if (icon.fileName == fileName) return icon.image.get();
    DrawImageIcon icon;
    icon.fileName = fileName;
    // Held on the heap, so the pointer handed out stays good when the vector grows and moves its
    // entries.
    icon.image = std::make_unique<eng::Image>();
    loadImage(fileName, *icon.image);
    icons.push_back(std::move(icon));
    return icons.back().image.get();
}

eng::Image* DrawImageManager::getInitImageIcon(const std::string& fileName) { return findOrLoad(initImageIcons, fileName); }

eng::Image* DrawImageManager::getDrawImageIcon(const std::string& fileName) { return findOrLoad(drawImageIcons, fileName); }

}  // namespace game
