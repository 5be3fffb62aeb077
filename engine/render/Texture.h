#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Image;

// A picture ready for drawing. Made from a file (through TextureCache), from a CPU image
// (never cached) or by a render target.
class Texture : public Ref {
public:
    // A new texture holding a copy of the image; null for an empty image. Autoreleased, like
    // every create function: whoever keeps it (a sprite) retains it.
    static Texture* createWithImage(const Image& image);
    // A new transparent texture of the given size, autoreleased; null when the size is refused.
    static Texture* createBlank(int width, int height);
    ~Texture() override;

    int getPixelsWide() const;
    int getPixelsHigh() const;
    Size getContentSize() const { return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh())); }
    // The resolved file path for cached textures, "" otherwise.
    const std::string& getPath() const { return _path; }
    // A CPU copy of the current pixels.
    Image readPixels() const;
    // Replaces the pixels (same or new size). An empty image leaves the texture as it is.
    void updateWithImage(const Image& image);
    // Whether this is a stand-in for a picture that could not be loaded.
    bool isPlaceholder() const { return _placeholder; }

    // Renderer-side storage; opaque to users.
    struct Backend;
    Backend* backend() const { return _backend.get(); }
    // Engine-internal: a texture around a prepared backend (see TextureBackend.h); autoreleased.
    static Texture* createWithBackend(std::unique_ptr<Backend> backend);

protected:
    Texture();
    friend class TextureCache;
    std::string _path;
    bool _placeholder = false;
    std::unique_ptr<Backend> _backend;
};

// Textures from files, keyed by the resolved path. Unused entries can be dropped; the engine's
// purge of cached data does that.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The cached texture for a file name (resolved through FileUtils), loading it on first use;
    // null when the file is missing or not a readable picture. The cache holds the reference.
    Texture* addImage(const std::string& name);
    Texture* getTextureForKey(const std::string& name) const;
    // Drops textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t size() const;

    // The stand-in for a picture that cannot be loaded: magenta, of the size the lookup below
    // gives for the name, else 1 x 1. Warns once per name on standard error. Never null; the
    // cache holds the reference.
    Texture* getPlaceholder(const std::string& name);
    // Where placeholder sizes come from (the asset pipeline registers its manifest here).
    using SizeLookup = std::function<std::optional<Size>(const std::string& name)>;
    static void setPlaceholderSizeLookup(SizeLookup lookup);

private:
    TextureCache();
    struct Entries;
    std::unique_ptr<Entries> _entries;
};

}  // namespace eng
