#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Image;

// A picture ready for drawing. Made from a file (through TextureCache), from a CPU image
// (never cached) or by a render target.
class Texture : public Ref {
public:
    // A new texture holding a copy of the image; null for an empty image.
    static Texture* createWithImage(const Image& image);
    ~Texture() override;

    int getPixelsWide() const;
    int getPixelsHigh() const;
    Size getContentSize() const { return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh())); }
    // The resolved file path for cached textures, "" otherwise.
    const std::string& getPath() const { return _path; }
    // A CPU copy of the current pixels.
    Image readPixels() const;
    // Replaces the pixels (same or new size).
    void updateWithImage(const Image& image);

    // Renderer-side storage; opaque to users.
    struct Backend;
    Backend* backend() const { return _backend.get(); }

protected:
    Texture();
    friend class TextureCache;
    std::string _path;
    std::unique_ptr<Backend> _backend;
};

// Textures from files, keyed by the resolved path. Unused entries can be dropped; the engine's
// purge of cached data does that.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The cached texture for a file name (resolved through FileUtils), loading it on first use;
    // null when the file is missing or not a readable picture.
    Texture* addImage(const std::string& name);
    Texture* getTextureForKey(const std::string& name) const;
    // Drops textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t size() const;

private:
    TextureCache();
    struct Entries;
    std::unique_ptr<Entries> _entries;
};

}  // namespace eng
