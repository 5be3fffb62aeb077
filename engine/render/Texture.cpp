/*
 * Keeps a texture's pixels as a premultiplied ARGB32 cairo surface and derives from it what
 * drawing needs: a padded pattern, a pixman image over the same memory, tinted copies and a test
 * for a single colour. A texture may start with just a pending load and a promised size; size and
 * opacity are answered from that promise, while backend() finishes the load for code that needs
 * pixels. adopt() swaps the surface and discards what was derived from the old one, and the
 * version counter exposes cached results that are out of date. Since adopt() also clears `opaque`,
 * that flag has to be set after it.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodecs.h"
#include "engine/render/PictureLoad.h"
#include "engine/render/PixelMemory.h"
#include "engine/render/TextureBackend.h"

namespace eng {

// --- pixel conversions ---

namespace pixels {

namespace {
// Cairo tells user data apart by the address of the key, so the contents do not matter.
const cairo_user_data_key_t kOwnPixels{};
}

// Takes the pixels over whatever the outcome: until the surface owns them, the local unique_ptr
// frees them on each early return.
cairo_surface_t* surfaceFromDecoded(codec::Surface&& decoded) {
    std::unique_ptr<uint8_t, codec::PixelsDeleter> pixels = std::move(decoded.pixels);
    if (pixels == nullptr || decoded.width <= 0 || decoded.height <= 0 ||
        decoded.stride != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, decoded.width))
        return nullptr;
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(pixels.get(), CAIRO_FORMAT_ARGB32, decoded.width, decoded.height, decoded.stride);
    // Cairo does not own memory passed to create_for_data. Attaching it as user data, with
    // `release` as the destroy callback, ties its life to the surface. If attaching fails the
    // callback is not run, so the unique_ptr still has to free the pixels.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kOwnPixels, pixels.get(), release) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    pixels.release();  // the surface frees them
    return s;
}

// Turns straight-alpha RGBA bytes into premultiplied words. `opaque` may be null, and it is
// written only on success, so callers should initialise it.
cairo_surface_t* surfaceFromImage(const Image& image, bool* opaque) {
    if (image.isEmpty()) return nullptr;
    int w = image.getWidth(), h = image.getHeight();
    cairo_surface_t* s = newSurface(w, h);
    if (s == nullptr) return nullptr;
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    const uint8_t* src = image.getData();
    bool allOpaque = true;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * static_cast<size_t>(stride));
        const uint8_t* in = src + static_cast<size_t>(y) * static_cast<size_t>(w) * 4u;
        for (int x = 0; x < w; ++x, in += 4) {
            uint32_t a = in[3];
            if (a == 255) {
                row[x] = 0xFF000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
                continue;
            }
            allOpaque = false;
            // Premultiplies with rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100. At
            // alpha 0 each channel becomes 0.
            uint32_t r = (in[0] * a + 127) / 255, g = (in[1] * a + 127) / 255, b = (in[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // The pixels were written directly, so cairo must be told to drop anything it cached about
    // them.
    cairo_surface_mark_dirty(s);
    if (opaque) *opaque = allOpaque;
    return s;
}

// The reverse of surfaceFromImage, though not exact at partial alpha, where premultiplying has
// already rounded. A null or failed surface gives an empty image.
Image imageFromSurface(cairo_surface_t* surface) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return Image();
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    Image image(w, h);
    if (image.isEmpty()) return image;
    const unsigned char* src = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    uint8_t* out = image.getMutableData();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < w; ++x, out += 4) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            // Keeps the division below from dividing by zero; a fully transparent pixel has no
            // colour left to recover.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a != 255) {
                // A stored 100 at alpha 128 gives (25500 + 64) / 128 = 199, where the straight
                // value may have been 200. The cap matters for a channel above its alpha: 130 at
                // alpha 128 would give 259, which does not fit a byte.
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            out[0] = static_cast<uint8_t>(r);
            out[1] = static_cast<uint8_t>(g);
            out[2] = static_cast<uint8_t>(b);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

// Encodes wholly in memory first, so a failed encoding returns before the file at `path` is
// touched.
bool savePng(cairo_surface_t* surface, const std::string& path, bool keepAlpha) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(surface);
    std::string encoded;
    if (!codec::encodeSurfacePng(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                                 cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                                 keepAlpha, encoded))
        return false;
    return FileUtils::writeFileAtomically(path, encoded);
}

}  // namespace pixels

// --- backend ---

namespace {

// Padding makes samples past the border repeat the edge pixel; cairo's default would blend in
// transparency there. The pattern holds its own reference to the surface.
cairo_pattern_t* paddedPattern(cairo_surface_t* s) {
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    return p;
}

// The image borrows the surface's memory without a copy or a reference, so it must be let go
// before the surface is. As x8r8g8b8 the alpha byte is ignored and counts as full.
pixman_image_t* wrap(cairo_surface_t* s, bool opaque) {
    cairo_surface_flush(s);
    return pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, cairo_image_surface_get_width(s),
                                    cairo_image_surface_get_height(s),
                                    reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)),
                                    cairo_image_surface_get_stride(s));
}

}  // namespace

// Images go before the surface whose memory they point into.
Texture::Backend::~Backend() {
    scaled.drop();
    dropTinted();
    dropImage();
    if (pattern) cairo_pattern_destroy(pattern);
    if (surface) cairo_surface_destroy(surface);
}

// Takes over the caller's reference to `s`; null leaves the backend without pixels. Set `opaque`
// after this call and before the first imageFor or uniformPixel, as both build it into what they
// cache.
void Texture::Backend::adopt(cairo_surface_t* s) {
    scaled.drop();
    dropTinted();
    dropImage();
    if (pattern) cairo_pattern_destroy(pattern);
    if (surface) cairo_surface_destroy(surface);
    surface = s;
    pattern = s ? paddedPattern(s) : nullptr;
    opaque = false;
    ++version;
}

// For pixels changed in place. The plain image sees the change through shared memory, but one
// wrapped as opaque would hide new transparency, so it is dropped and wrapped again on demand.
// Tinted copies stay in their slots and fail the version test in tinted().
void Texture::Backend::touch() {
    ++version;
    if (opaque) dropImage();
    opaque = false;
}

// A pending load answers with its promised size, so layout need not wait for pixels.
int Texture::Backend::width() const {
    if (surface) return cairo_image_surface_get_width(surface);
    return load ? loadWidth : 0;
}
int Texture::Backend::height() const {
    if (surface) return cairo_image_surface_get_height(surface);
    return load ? loadHeight : 0;
}

void Texture::Backend::dropImage() {
    if (_image) pixman_image_unref(_image);
    _image = nullptr;
}

void Texture::Backend::dropTinted() {
    for (Tinted& t : _tinted) {
        // The image is null if only the pattern of this tint was ever asked for.
        if (t.image) pixman_image_unref(t.image);
        cairo_pattern_destroy(t.pattern);
        cairo_surface_destroy(t.surface);
    }
    _tinted.clear();
}

// The pattern stays the backend's, with no reference added. A tinted one may be destroyed when
// another tint takes its slot.
cairo_pattern_t* Texture::Backend::patternFor(const Color3B& tint) {
    if (surface == nullptr) return nullptr;
    if (tint == Color3B::white()) return pattern;
    Tinted* t = tinted(tint);
    return t ? t->pattern : nullptr;
}

// The scan runs once per version and later calls reuse its answer. `pixel` is written only when
// the result is true.
bool Texture::Backend::uniformPixel(uint32_t* pixel) {
    if (surface == nullptr) return false;
    if (_uniformVersion != version) {
        // Recorded before the scan, so a surface without readable data counts as not uniform until
        // the version changes.
        _uniformVersion = version;
        _uniform = false;
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        const auto stride = static_cast<size_t>(cairo_image_surface_get_stride(surface));
        if (data != nullptr && w > 0 && h > 0) {
            const uint32_t first = *reinterpret_cast<const uint32_t*>(data);
            bool same = true;
            for (int y = 0; y < h && same; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
                for (int x = 0; x < w; ++x)
                    if (row[x] != first) {
                        same = false;
                        break;
                    }
            }
            _uniform = same;
            // Opaque pictures are drawn as x8r8g8b8: their alpha byte counts as full.
            _uniformPixel = opaque ? (first | 0xff000000u) : first;
        }
    }
    if (_uniform) *pixel = _uniformPixel;
    return _uniform;
}

// White needs no copy, as the image wraps the surface itself. Images are made on first request,
// since a tint may be used through its pattern alone. The caller gets no reference of its own.
pixman_image_t* Texture::Backend::imageFor(const Color3B& tint) {
    if (surface == nullptr) return nullptr;
    if (tint == Color3B::white()) {
        if (_image == nullptr) _image = wrap(surface, opaque);
        return _image;
    }
    Tinted* t = tinted(tint);
    if (t == nullptr) return nullptr;
    if (t->image == nullptr) t->image = wrap(t->surface, opaque);
    return t->image;
}

// A small cache that replaces the least recently used entry. A hit needs both colour and version
// to match, so an entry made before a pixel change is not returned and simply ages out. The result
// holds until a later call reuses its slot.
Texture::Backend::Tinted* Texture::Backend::tinted(const Color3B& tint) {
    ++_uses;
    for (Tinted& t : _tinted) {
        if (t.color == tint && t.version == version) {
            t.lastUse = _uses;
            return &t;
        }
    }
    constexpr size_t kMaxTinted = 4;
    Tinted* slot = nullptr;
    if (_tinted.size() < kMaxTinted) {
        _tinted.emplace_back();
        slot = &_tinted.back();
    } else {
        // With last uses 7, 3, 9 and 5 the second entry is replaced. Its resources are freed by
        // hand before the slot is reset, which also clears `image` so that imageFor wraps the new
        // copy.
        slot = &*std::min_element(_tinted.begin(), _tinted.end(),
                                  [](const Tinted& a, const Tinted& b) { return a.lastUse < b.lastUse; });
        if (slot->image) pixman_image_unref(slot->image);
        cairo_pattern_destroy(slot->pattern);
        cairo_surface_destroy(slot->surface);
        *slot = Tinted();
    }
    int w = width(), h = height();
    cairo_surface_flush(surface);
    cairo_surface_t* copy = pixels::newSurface(w, h);
    if (copy == nullptr) copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);  // an error surface at worst
    const unsigned char* src = cairo_image_surface_get_data(surface);
    unsigned char* dst = cairo_image_surface_get_data(copy);
    // An error surface has no data: the tinting is skipped, yet the slot still gets a surface and
    // a pattern that are destroyed in the usual way.
    if (src != nullptr && dst != nullptr) {
        int ss = cairo_image_surface_get_stride(surface), ds = cairo_image_surface_get_stride(copy);
        uint32_t tr = tint.r, tg = tint.g, tb = tint.b;
        for (int y = 0; y < h; ++y) {
            auto* in = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * static_cast<size_t>(ss));
            auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * static_cast<size_t>(ds));
            for (int x = 0; x < w; ++x) {
                uint32_t p = in[x];
                // Scales each channel by tint / 255 with rounding: 80 under tint 51 gives (4080 +
                // 127) / 255 = 16. Alpha is kept, and as no channel can grow, the pixel stays
                // validly premultiplied.
                uint32_t r = (((p >> 16) & 0xFF) * tr + 127) / 255;
                uint32_t g = (((p >> 8) & 0xFF) * tg + 127) / 255;
                uint32_t b = ((p & 0xFF) * tb + 127) / 255;
                out[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
            }
        }
    }
    cairo_surface_mark_dirty(copy);
    slot->color = tint;
    slot->version = version;
    slot->lastUse = _uses;
    slot->surface = copy;
    slot->pattern = paddedPattern(copy);
    return slot;
}

// Consumes the surface's reference in every case, so the caller must not destroy it, not even when
// null comes back.
Texture* createTextureWithSurface(cairo_surface_t* surface) {
    if (surface == nullptr) return nullptr;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto backend = std::make_unique<Texture::Backend>();
    backend->adopt(surface);
    return Texture::createWithBackend(std::move(backend));
}

// No surface exists yet: the size and opacity given here stand in until finishLoading, so they
// should come from the picture's header.
Texture* createLoadingTexture(std::shared_ptr<PictureLoad> load, int width, int height, bool opaque) {
    if (load == nullptr || width <= 0 || height <= 0) return nullptr;
    auto backend = std::make_unique<Texture::Backend>();
    backend->load = std::move(load);
    backend->loadWidth = width;
    backend->loadHeight = height;
    backend->loadOpaque = opaque;
    return Texture::createWithBackend(std::move(backend));
}

// --- texture ---

Texture::Texture() = default;
Texture::~Texture() = default;

// The first call on a loading texture finishes the load here, even though the method is const.
// Code that must not be held up asks isDecoded first, as prepareCopy does. The pointer returned
// has no load pending.
Texture::Backend* Texture::backend() const {
    if (_backend && _backend->load) finishLoading();
    return _backend.get();
}

bool Texture::isLoaded() const { return _backend && _backend->load == nullptr; }

// Also true when the decoder is done but the surface has not been made from its result, a state in
// which isLoaded is still false.
bool Texture::isDecoded() const { return isLoaded() || (_backend && _backend->load->isDone()); }

bool Texture::isKnownOpaque() const {
    if (_backend == nullptr) return false;
    return _backend->load ? _backend->loadOpaque : _backend->opaque;
}

// Only finishLoading finds out whether the picture is readable, so a pending load has to be
// finished before answering.
bool Texture::isPlaceholder() const {
    if (_backend && _backend->load) finishLoading();
    return _placeholder;
}

void Texture::finishLoading() const {
    // Moving the load out marks the texture as loaded, and the local pointer keeps the load alive
    // while `decoded` refers to its result.
    std::shared_ptr<PictureLoad> load = std::move(_backend->load);
    int w = _backend->loadWidth, h = _backend->loadHeight;
    codec::Surface& decoded = load->finish();
    bool opaque = decoded.opaque;
    // The header promised this size; anything else is a damaged file.
    cairo_surface_t* s =
        decoded.width == w && decoded.height == h ? pixels::surfaceFromDecoded(std::move(decoded)) : nullptr;
    // Reached for a failed decode, a wrong size or a surface that could not be made. The
    // placeholder has the promised size, so positions worked out from it still hold.
    if (s == nullptr) {
        warnf("render", "picture \"%s\" is missing or unreadable; drawing a placeholder", load->path().c_str());
        s = pixels::newSurface(w, h);
        if (s == nullptr) s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);  // an error surface
        // If `s` is an error surface, cairo hands back a context in an error state and the drawing
        // calls do nothing.
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 0, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        _placeholder = true;
        opaque = true;
    }
    _backend->adopt(s);
    _backend->opaque = opaque;
}

// Refuses a backend with neither pixels nor a load, as it could never be drawn. The texture is
// autoreleased: whoever keeps it must retain it.
Texture* Texture::createWithBackend(std::unique_ptr<Backend> backend) {
    if (!backend || (backend->surface == nullptr && backend->load == nullptr)) return nullptr;
    auto* t = new Texture();
    t->_backend = std::move(backend);
    t->autorelease();
    return t;
}

// An empty image yields a null surface and so a null texture.
Texture* Texture::createWithImage(const Image& image) {
    bool opaque = false;
    cairo_surface_t* s = pixels::surfaceFromImage(image, &opaque);
    Texture* t = createTextureWithSurface(s);
    if (t) t->_backend->opaque = opaque;
    return t;
}

Texture* Texture::createBlank(int width, int height) {
    if (!codec::sizeAllowed(width, height)) return nullptr;
    // Render targets are mostly drawn into in part (snapshots of a face): rows never drawn
    // into cost no memory.
    return createTextureWithSurface(pixels::newSurface(width, height));
}

// Reads _backend directly, not through backend(), so that asking for the size does not finish a
// load.
int Texture::getPixelsWide() const { return _backend ? _backend->width() : 0; }
int Texture::getPixelsHigh() const { return _backend ? _backend->height() : 0; }

// Goes through backend(), so a pending load is finished before its surface is read.
Image Texture::readPixels() const { return _backend ? pixels::imageFromSurface(backend()->surface) : Image(); }

void Texture::updateWithImage(const Image& image) {
    bool opaque = false;
    cairo_surface_t* s = pixels::surfaceFromImage(image, &opaque);
    // An empty image, or no memory, leaves the texture as it was, with any pending load still
    // running.
    if (s == nullptr) return;
    // The old load must go first: left in place, the next backend() call would finish it and put
    // the file's picture over the new pixels.
    if (_backend->load) {
        _backend->load->cancel();
        _backend->load.reset();
    }
    _backend->adopt(s);
    _backend->opaque = opaque;
}

}  // namespace eng
