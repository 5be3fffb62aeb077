/*
 * Keeps one texture per resolved file path and hands it out again on later requests. A request
 * first looks among cached textures, then takes over a decode already started for that path, and
 * otherwise reads the file's header and leaves the pixels to a worker. The paths requested are
 * also recorded under the current scene key, so that the next loadAhead with that key can queue
 * them; the engine's purge then starts the queued work before it drops unused textures.
 * Placeholders live in their own map, keyed by size, and the purge does not touch them.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodecs.h"
#include "engine/render/PictureLoad.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBackend.h"

namespace eng {

namespace {

// A function-local static is built on first call, so a lookup can be registered even during static
// initialization.
TextureCache::SizeLookup& placeholderLookup() {
    static TextureCache::SizeLookup lookup;
    return lookup;
}

}  // namespace

struct TextureCache::Entries {
    std::unordered_map<std::string, Texture*> byPath;
    std::map<std::pair<int, int>, Texture*> placeholders;
    std::set<std::string> warned;

    // Loading ahead: the paths asked for under each key, the key being recorded now, and the
    // paths to load at the next purge.
    std::unordered_map<std::string, std::vector<std::string>> groups;
    std::string recordingKey;
    std::vector<std::string> recording;
    std::unordered_set<std::string> recorded;
    std::vector<std::string> nextPurge;
    // Decoding ahead, not asked for yet; and cached textures held through the purge.
    std::unordered_map<std::string, std::shared_ptr<PictureLoad>> ahead;
    // Each entry carries one extra reference, given back by dropAhead.
    std::vector<Texture*> kept;

    void remember(const std::string& path) {
        // Nothing is recorded while the key is empty. The set filters repeats and the vector keeps
        // first-request order: a, b, a is stored as a, b.
        if (!recordingKey.empty() && recorded.insert(path).second) recording.push_back(path);
    }
    void dropAhead() {
        for (auto& [path, load] : ahead) load->cancel();
        ahead.clear();
        for (Texture* t : kept) t->release();
        kept.clear();
    }
    // At the purge, before unused textures go.
    void startAhead() {
        std::vector<std::string> paths;
        // Swapping empties the queue, so a second purge without a new loadAhead starts nothing.
        paths.swap(nextPurge);
        for (const std::string& path : paths) {
            auto cached = byPath.find(path);
            if (cached != byPath.end()) {
                // With this reference the count is at least 2, so removeUnusedTextures, which runs
                // next, passes the texture over.
                cached->second->retain();
                kept.push_back(cached->second);
            } else if (ahead.find(path) == ahead.end()) {
                ahead.emplace(path, PictureLoad::start(path));
            }
        }
    }
};

TextureCache& TextureCache::getInstance() {
    // Never destroyed, like the engine: textures may be released after main() returns.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

TextureCache::TextureCache() : _entries(std::make_unique<Entries>()) {
    Engine::getInstance().addPurgeHook("textures", [this] {
        _entries->startAhead();
        removeUnusedTextures();
    });
}

namespace {

// A texture for a picture decoded ahead; null when it could not be decoded.
Texture* textureFromDecoded(codec::Surface& decoded) {
    // Read before the move below, which gives the decoded surface away.
    bool opaque = decoded.opaque;
    Texture* texture = createTextureWithSurface(pixels::surfaceFromDecoded(std::move(decoded)));
    if (texture) texture->backend()->opaque = opaque;
    return texture;
}

}  // namespace

Texture* TextureCache::addImage(const std::string& name) {
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) return nullptr;
    // Comes before the cache lookup so that hits are recorded too; otherwise a picture already
    // cached would be missing from the scene's list next time.
    _entries->remember(path);
    auto it = _entries->byPath.find(path);
    if (it != _entries->byPath.end()) return it->second;

    std::shared_ptr<PictureLoad> load;
    auto ahead = _entries->ahead.find(path);
    if (ahead != _entries->ahead.end()) {
        // The entry leaves the map here, so a later dropAhead cannot cancel a decode whose texture
        // is now in use.
        load = std::move(ahead->second);
        _entries->ahead.erase(ahead);
    }
    Texture* texture = nullptr;
    if (load && load->isDone()) {
        texture = textureFromDecoded(load->finish());
    } else {
        // The size now, from the header; the pixels from a worker.
        std::optional<std::string> bytes = FileUtils::readFile(path);
        int w = 0, h = 0;
        bool opaque = false;
        if (!bytes ||
            !codec::readSize(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), w, h, &opaque)) {
            if (load) load->cancel();
            return nullptr;
        }
        // A decode begun ahead is kept even if unfinished; only without one does a new decode
        // start, and it gets the bytes already read for the header.
        if (!load) load = PictureLoad::start(path, std::move(*bytes));
        texture = createLoadingTexture(std::move(load), w, h, opaque);
    }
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
        // A count of 1 means only the cache holds it. A texture fresh from addImage also has its
        // autoreleased reference, so it survives until the pool lets go.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _entries->byPath.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    _entries->dropAhead();
    _entries->groups.clear();
    _entries->recordingKey.clear();
    _entries->recording.clear();
    _entries->recorded.clear();
    _entries->nextPurge.clear();
    for (auto& [path, texture] : _entries->byPath) texture->release();
    _entries->byPath.clear();
}

void TextureCache::loadAhead(const std::string& key) {
    Entries& e = *_entries;
    e.dropAhead();
    // Stored before the lookup below, so reloading the same scene finds the list just recorded:
    // after loadAhead("a") and requests for x and y, another loadAhead("a") queues x and y.
    if (!e.recordingKey.empty()) e.groups[e.recordingKey] = std::move(e.recording);
    auto group = e.groups.find(key);
    e.nextPurge = group != e.groups.end() ? group->second : std::vector<std::string>();
    e.recordingKey = key;
    e.recording.clear();
    e.recorded.clear();
}

// A kept texture still counts after addImage has returned it, until dropAhead releases it.
size_t TextureCache::loadedAheadCount() const { return _entries->ahead.size() + _entries->kept.size(); }

size_t TextureCache::size() const { return _entries->byPath.size(); }

void TextureCache::setPlaceholderSizeLookup(SizeLookup lookup) { placeholderLookup() = std::move(lookup); }

Texture* TextureCache::getPlaceholder(const std::string& name) {
    if (_entries->warned.insert(name).second)
        warnf("render", "picture \"%s\" is missing or unreadable; drawing a placeholder", name.c_str());
    int w = 1, h = 1;
    if (placeholderLookup()) {
        if (std::optional<Size> size = placeholderLookup()(name)) {
            auto side = [](float v) {
                if (!(v >= 1.f)) return 1;  // NaN and small sizes too
                // Capped while still a float, so a huge size cannot overflow the conversion to
                // int. A side of 2.4 gives 2, and 0.5 gives 1 through the test above.
                return static_cast<int>(std::min(std::round(v), static_cast<float>(Image::kMaxSide)));
            };
            w = side(size->width);
            h = side(size->height);
            // Each side can be within its limit while the whole image, at 4 bytes a pixel, is too
            // large; it then falls back to 1 x 1.
            if (static_cast<size_t>(w) * static_cast<size_t>(h) * 4u > Image::kMaxBytes) w = h = 1;
        }
    }
    // Built from the final sides, so different names of equal size share one texture.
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
