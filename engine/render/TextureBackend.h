#pragma once

// Internal to the engine: what a Texture holds on the Cairo side. Not for game code.

#include <cairo.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Texture.h"

namespace eng {

class Image;

struct Texture::Backend {
    cairo_surface_t* surface = nullptr;  // ARGB32, premultiplied
    cairo_pattern_t* pattern = nullptr;  // on `surface`, padded at the edges
    uint64_t version = 0;                // changes whenever the pixels do
    bool opaque = false;                 // every pixel fully opaque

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
    pixman_image_t* _image = nullptr;  // view of `surface`
    void dropTinted();
    void dropImage();
    Tinted* tinted(const Color3B& tint);
};

namespace pixels {
// Straight RGBA rows to a new premultiplied ARGB32 surface (null on failure).
cairo_surface_t* surfaceFromImage(const Image& image, bool* opaque = nullptr);
// A premultiplied ARGB32 surface back to straight RGBA.
Image imageFromSurface(cairo_surface_t* surface);
}  // namespace pixels

// A texture made around a surface (render targets, labels). Takes over `surface`; null when
// the surface is null or broken.
Texture* createTextureWithSurface(cairo_surface_t* surface);

}  // namespace eng
