#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

TextureCache::SizeLookup& placeholderLookup() {
    static TextureCache::SizeLookup lookup;
    return lookup;
}

}  // namespace

struct TextureCache::Entries {
    std::unordered_map<std::string, Texture*> byPath;
    std::map<std::pair<int, int>, Texture*> placeholders;
    std::set<std::string> warned;
};

TextureCache& TextureCache::getInstance() {
    // Never destroyed, like the engine: textures may be released after main() returns.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

TextureCache::TextureCache() : _entries(std::make_unique<Entries>()) {
    Engine::getInstance().addPurgeHook("textures", [this] { removeUnusedTextures(); });
}

Texture* TextureCache::addImage(const std::string& name) {
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) return nullptr;
    auto it = _entries->byPath.find(path);
    if (it != _entries->byPath.end()) return it->second;
    Image image;
    if (!image.initWithFile(path)) return nullptr;
    Texture* texture = Texture::createWithImage(image);
    if (texture == nullptr) return nullptr;
    texture->retain();  // the cache's reference; the autoreleased one goes with the pool
    texture->_path = path;
    _entries->byPath.emplace(path, texture);
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = _entries->byPath.find(name);
    if (it != _entries->byPath.end()) return it->second;
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) return nullptr;
    it = _entries->byPath.find(path);
    return it != _entries->byPath.end() ? it->second : nullptr;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _entries->byPath.begin(); it != _entries->byPath.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _entries->byPath.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [path, texture] : _entries->byPath) texture->release();
    _entries->byPath.clear();
}

size_t TextureCache::size() const { return _entries->byPath.size(); }

void TextureCache::setPlaceholderSizeLookup(SizeLookup lookup) { placeholderLookup() = std::move(lookup); }

Texture* TextureCache::getPlaceholder(const std::string& name) {
    if (_entries->warned.insert(name).second)
        std::fprintf(stderr, "warning: picture \"%s\" is missing or unreadable; drawing a placeholder\n", name.c_str());
    int w = 1, h = 1;
    if (placeholderLookup()) {
        if (std::optional<Size> size = placeholderLookup()(name)) {
            auto side = [](float v) {
                if (!(v >= 1.f)) return 1;  // NaN and small sizes too
                return static_cast<int>(std::min(std::round(v), static_cast<float>(Image::kMaxSide)));
            };
            w = side(size->width);
            h = side(size->height);
            if (static_cast<size_t>(w) * static_cast<size_t>(h) * 4u > Image::kMaxBytes) w = h = 1;
        }
    }
    auto key = std::make_pair(w, h);
    auto it = _entries->placeholders.find(key);
    if (it != _entries->placeholders.end()) return it->second;
    Image image(w, h);
    uint8_t* p = image.getMutableData();
    for (size_t i = 0; i < image.getDataSize(); i += 4) {
        p[i] = 255;
        p[i + 1] = 0;
        p[i + 2] = 255;
        p[i + 3] = 255;
    }
    Texture* texture = Texture::createWithImage(image);
    texture->retain();
    texture->_placeholder = true;
    _entries->placeholders.emplace(key, texture);
    return texture;
}

}  // namespace eng
