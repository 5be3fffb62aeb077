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
    bool isPlaceholder() const;
    // Whether the pixels are there: a picture file is decoded on a worker thread while its
    // texture is already in use; the first use of its pixels waits for it.
    bool isLoaded() const;
    // Whether the pixels can be had without waiting: loaded, or decoded and not yet put in
    // place.
    bool isDecoded() const;
    // Whether every pixel is opaque, as far as is known without waiting for the pixels (a
    // picture still being decoded tells by its file header).
    bool isKnownOpaque() const;

    // Renderer-side storage; opaque to users. Waits for a picture still being decoded.
    struct Backend;
    Backend* backend() const;
    // Engine-internal: a texture around a prepared backend (see TextureBackend.h); autoreleased.
    static Texture* createWithBackend(std::unique_ptr<Backend> backend);

protected:
    Texture();
    friend class TextureCache;
    // The pixels of a picture still being decoded are put in place (a placeholder when the
    // file turns out to be unreadable).
    void finishLoading() const;
    std::string _path;
    mutable bool _placeholder = false;
    std::unique_ptr<Backend> _backend;
};

// Textures from files, keyed by the resolved path. Unused entries can be dropped; the engine's
// purge of cached data does that.
//
// A picture is decoded on a worker thread: addImage reads the file and its size at once and
// hands back a texture whose pixels arrive from the worker; the first use of the pixels (a
// draw, a read-back) waits for them. A scene change can have its pictures decoded even
// earlier, behind the curtain, with loadAhead.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The cached texture for a file name (resolved through FileUtils), loading it on first use;
    // null when the file is missing or not a picture (its header unreadable). The cache holds
    // the reference. A file whose pixels then fail to decode draws as a magenta placeholder of
    // its header's size, with one warning.
    Texture* addImage(const std::string& name);

    // --- loading ahead ---
    // Names the coming scene `key`. At the next purge of cached data (the curtain's, once the
    // old scene is gone) the pictures asked for under `key` last time are loaded ahead: those
    // still cached are kept through the purge, the others are decoded on worker threads and
    // become textures when addImage asks for them, never before. From now until the next call
    // the pictures asked for are remembered under `key`; the previous call's pictures not
    // asked for are dropped.
    void loadAhead(const std::string& key);
    // Pictures loaded ahead and not asked for yet, and those kept through the purge.
    size_t loadedAheadCount() const;
    Texture* getTextureForKey(const std::string& name) const;
    // Drops textures nobody else holds.
    void removeUnusedTextures();
    // Drops every texture, everything loaded ahead and what loadAhead remembers.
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
