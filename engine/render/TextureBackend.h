#pragma once

// Internal to the engine: what a Texture holds on the Cairo side. Not for game code.

#include <cairo.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/ScaleJob.h"
#include "engine/render/Texture.h"

namespace eng {

class Image;
class PictureLoad;

struct Texture::Backend {
    cairo_surface_t* surface = nullptr;  // ARGB32, premultiplied
    cairo_pattern_t* pattern = nullptr;  // on `surface`, padded at the edges
    uint64_t version = 0;                // changes whenever the pixels do
    bool opaque = false;                 // every pixel fully opaque
    // A picture file still being decoded, of the size its header gives (and opaque when the
    // header promises it); `surface` is null until Texture::backend() puts the pixels in place.
    std::shared_ptr<PictureLoad> load;
    int loadWidth = 0, loadHeight = 0;
    bool loadOpaque = false;

    Backend() = default;
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Takes over `s` (one reference).
    void adopt(cairo_surface_t* s);
    // The pixels changed (drawn into, replaced).
    void touch();
    int width() const;
    int height() const;
    // The picture with its colour multiplied by `tint`; the plain pattern for white. Copies
    // are kept for a few recent tints.
    cairo_pattern_t* patternFor(const Color3B& tint);
    // The same pixels as a pixman image (for the renderer's quad path); opaque pictures are
    // marked so, which lets blending skip work. Owned by the backend.
    pixman_image_t* imageFor(const Color3B& tint);
    // Whether every pixel is the same (a plain dimming sheet), with that pixel, premultiplied;
    // looked up once per version of the pixels.
    bool uniformPixel(uint32_t* pixel);

    // A large upright picture drawn scaled the same way frame after frame (a background) is
    // scaled once and then copied. The renderer keeps the copy of the part on the target here,
    // with what it was made for.
    struct ScaledCopy {
        uint64_t version = 0;
        Color3B tint;
        int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;  // part of the texture
        double xx = 0, yy = 0, fx = 0, fy = 0;    // scale and sub-pixel offset on the target
        int quadWidth = 0, quadHeight = 0;        // the whole quad on the target
        int ox = 0, oy = 0;                       // where the copied part starts in the quad
        int width = 0, height = 0;                // the copied part
        int seen = 0;                     // draws in a row with these settings
        pixman_image_t* image = nullptr;  // made on the second such draw
        // Or made ahead, on a worker, while the quad was covered: then it serves only a quad
        // at exactly the offset (x0, y0) it was made for.
        std::shared_ptr<ScaleJob> ahead;
        double x0 = 0, y0 = 0;
        // Frames in a row the quad stayed covered with a copy kept for it; past a limit the
        // copy goes (`givenUp`) and no other is made ahead until the quad changes.
        int coveredFrames = 0;
        bool givenUp = false;
        // The memory the copy takes (or will take, made ahead).
        size_t bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4u; }
        void drop() {
            if (image) pixman_image_unref(image);
            if (ahead) ahead->cancel();
            *this = ScaledCopy();
        }
    };
    ScaledCopy scaled;

private:
    struct Tinted {
        Color3B color;
        uint64_t version = 0;
        uint64_t lastUse = 0;
        cairo_surface_t* surface = nullptr;
        cairo_pattern_t* pattern = nullptr;
        pixman_image_t* image = nullptr;
    };
    std::vector<Tinted> _tinted;
    uint64_t _uses = 0;
    uint64_t _uniformVersion = 0;  // the version `_uniform` was found for; 0: not looked at
    bool _uniform = false;
    uint32_t _uniformPixel = 0;
    pixman_image_t* _image = nullptr;  // view of `surface`
    void dropTinted();
    void dropImage();
    Tinted* tinted(const Color3B& tint);
};

namespace codec {
struct Surface;
}

namespace pixels {
// Takes over decoded pixels as a surface (null on failure; the pixels are freed either way).
cairo_surface_t* surfaceFromDecoded(codec::Surface&& decoded);
// Straight RGBA rows to a new premultiplied ARGB32 surface (null on failure).
cairo_surface_t* surfaceFromImage(const Image& image, bool* opaque = nullptr);
// A premultiplied ARGB32 surface back to straight RGBA.
Image imageFromSurface(cairo_surface_t* surface);
// Writes the surface as a PNG file (atomically), without a straight-alpha copy of it: RGB when
// it is opaque or `keepAlpha` is false, else RGBA. False when it cannot be written.
bool savePng(cairo_surface_t* surface, const std::string& path, bool keepAlpha);
}  // namespace pixels

// A texture made around a surface (render targets, labels). Takes over `surface`; null when
// the surface is null or broken.
Texture* createTextureWithSurface(cairo_surface_t* surface);
// A texture whose pixels `load` is still decoding; its size is the file header's.
Texture* createLoadingTexture(std::shared_ptr<PictureLoad> load, int width, int height, bool opaque);

}  // namespace eng
