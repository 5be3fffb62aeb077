/*
 * Turns PNG and JPEG bytes into pixels, and pixels into PNG bytes, through libpng and libjpeg.
 * decodePng and decodeJpeg give straight RGBA bytes, while decodeToSurface gives premultiplied
 * ARGB32 words in memory from pixels::allocate. Decoding goes in steps, each with its own setjmp:
 * the header step checks the size and sets up conversions, the caller then allocates, and the row
 * step fills that memory. Both PNG encoders share writePng and differ in the function that fills a
 * row. readSize answers from the headers without decoding pixels.
 */
#include "engine/render/ImageCodecs.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "engine/render/Image.h"
#include "engine/render/PixelMemory.h"

// libpng and libjpeg report errors by longjmp. Every function below that calls setjmp holds
// only plain C data, so the jump never skips a C++ destructor; the buffers live in the callers.

namespace eng::codec {

void PixelsDeleter::operator()(uint8_t* p) const { pixels::release(p); }

// Takes long long so that the libraries' unsigned 32-bit sizes arrive unchanged instead of turning
// negative. The byte limit is tighter than the side limit: 4096 x 4096 is exactly 64 MiB and
// passes, 8192 x 8192 would be 256 MiB and is refused.
bool sizeAllowed(long long width, long long height) {
    if (width <= 0 || height <= 0) return false;
    if (width > Image::kMaxSide || height > Image::kMaxSide) return false;
    return static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4ull <= Image::kMaxBytes;
}

bool looksLikePng(const uint8_t* data, size_t size) {
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

// The start-of-image marker FF D8, then the FF that opens the next marker.
bool looksLikeJpeg(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// --- PNG ---

namespace {

// Read position over the caller's bytes. pos stays <= size, and libpng holds a pointer to this
// struct, so it has to live as long as the reading goes on.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// libpng expects exactly n bytes or no return at all, so running short ends in png_error, which
// jumps back to the current step's setjmp.
void pngRead(png_structp png, png_bytep out, size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compared with what is left rather than as pos + n, which could wrap for a huge n.
    if (n > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

// An error handler of libpng must not return. The jump lands in the setjmp made last, which is why
// each reading or writing step sets its own before it calls the library: the frame of an earlier
// step is gone by then.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

// Reads the header, refuses oversized pictures and sets up the expansion to 8-bit RGBA.
bool pngReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, width, height, &depth, &colorType, &interlace, nullptr, nullptr);
    // Checked before the caller allocates anything for the pixels.
    if (!sizeAllowed(*width, *height)) return false;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Transparency given as a separate chunk becomes a real alpha channel, so the filler below
    // must be left out for such pictures or a row would get a fifth byte per pixel.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    // Has to follow all the png_set calls: only then does png_get_rowbytes report the converted
    // row size.
    png_read_update_info(png, info);
    // The caller's rows are width * 4 bytes, so any other row size is refused before libpng writes
    // into them.
    return png_get_rowbytes(png, info) == static_cast<size_t>(*width) * 4u;
}

bool pngReadRows(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads on through the closing chunks, so a file cut off after its pixels fails as well.
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

// Allocates only between the two steps, once the header is accepted. The row pointers and pixels
// live here, outside the functions that libpng jumps back into, so they are released normally
// after an error.
bool decodePng(const uint8_t* data, size_t size, Decoded& out) {
    out = Decoded();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    PngSource src{data, size, 0};
    png_set_read_fn(png, &src, pngRead);

    png_uint_32 width = 0, height = 0;
    bool ok = pngReadHeader(png, info, &width, &height);
    if (ok) {
        out.rgba.resize(static_cast<size_t>(width) * height * 4u);
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.rgba.data() + static_cast<size_t>(y) * width * 4u;
        ok = pngReadRows(png, rows.data());
    }
    // Reached on success and failure alike; it frees both structs.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        out = Decoded();
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

// --- PNG straight into a drawing surface ---

namespace {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
// Chooses the byte order asked of the libraries, so that four bytes read as one uint32_t have
// alpha in the top byte on either kind of machine.
constexpr bool kBigEndian = true;
#else
constexpr bool kBigEndian = false;
#endif

// Straight-alpha ARGB32 words to premultiplied ones, rounding as (c * a + 127) / 255; false
// when any pixel is not fully opaque.
bool premultiplyRow(uint32_t* row, int width) {
    bool opaque = true;
    for (int x = 0; x < width; ++x) {
        uint32_t p = row[x];
        uint32_t a = p >> 24;
        if (a == 255) continue;
        opaque = false;
        // Adding 127 before the division rounds to nearest: colour 100 at alpha 128 gives (12800 +
        // 127) / 255 = 50. At alpha 0 all channels come out as 0.
        uint32_t r = (((p >> 16) & 0xFF) * a + 127) / 255, g = (((p >> 8) & 0xFF) * a + 127) / 255,
                 b = ((p & 0xFF) * a + 127) / 255;
        row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return opaque;
}

// Filled by the header step, then read by pngToSurface for the allocation and by pngSurfaceRows to
// choose how rows are read and whether they need premultiplying.
struct PngLayout {
    png_uint_32 width = 0, height = 0;
    bool hasAlpha = false;
    bool interlaced = false;
};

// Reads the header and sets up the expansion to 8-bit ARGB32 words (BGRA bytes on
// little-endian machines).
bool pngSurfaceHeader(png_structp png, png_infop info, PngLayout* layout) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &layout->width, &layout->height, &depth, &colorType, &interlace, nullptr, nullptr);
    if (!sizeAllowed(layout->width, layout->height)) return false;
    bool tRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (tRNS) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // A palette or grey picture with a transparency chunk counts as having alpha too. Without
    // alpha the filler makes each pixel 255, and premultiplying can be skipped.
    layout->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || tRNS;
    if (kBigEndian) {
        if (layout->hasAlpha)
            png_set_swap_alpha(png);
        else
            png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    } else {
        // Blue, green, red, alpha in memory is an ARGB32 word on a little-endian machine; the
        // big-endian branch puts alpha first for the same result.
        png_set_bgr(png);
        if (!layout->hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    layout->interlaced = interlace != PNG_INTERLACE_NONE;
    if (layout->interlaced) png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<size_t>(layout->width) * 4u;
}

// Decodes every row into `pixels`, premultiplying each row while it is still in the cache.
// `opaque` ends true when every pixel is.
bool pngSurfaceRows(png_structp png, const PngLayout* layout, uint8_t* pixels, size_t stride, png_bytep* rows,
                    bool* opaque) {
    // After a jump nothing but the return runs, so the values of locals changed since setjmp do
    // not matter.
    if (setjmp(png_jmpbuf(png))) return false;
    const int width = static_cast<int>(layout->width);
    bool all = true;
    // An interlaced picture arrives in several passes that each add to the same rows, so its rows
    // can be premultiplied only after the last pass.
    if (layout->interlaced) {
        png_read_image(png, rows);
        if (layout->hasAlpha)
            for (png_uint_32 y = 0; y < layout->height; ++y)
                all = premultiplyRow(reinterpret_cast<uint32_t*>(rows[y]), width) && all;
    } else {
        for (png_uint_32 y = 0; y < layout->height; ++y) {
            uint8_t* row = pixels + static_cast<size_t>(y) * stride;
            png_read_row(png, row, nullptr);
            // The call stands left of && so that it runs for every row. The other way round, rows
            // after the first translucent one would be skipped and stay unpremultiplied.
            if (layout->hasAlpha) all = premultiplyRow(reinterpret_cast<uint32_t*>(row), width) && all;
        }
    }
    png_read_end(png, nullptr);
    *opaque = all;
    return true;
}

// A failure may leave pixels and sizes in `out`; decodeToSurface, its caller, clears them.
bool pngToSurface(const uint8_t* data, size_t size, Surface& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
#if defined(PNG_IGNORE_ADLER32)
    // Every chunk's CRC is still checked, which already catches damage; the second checksum
    // over the inflated pixels costs a seventh of the decoding.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    PngSource src{data, size, 0};
    png_set_read_fn(png, &src, pngRead);

    PngLayout layout;
    bool ok = pngSurfaceHeader(png, info, &layout);
    if (ok) {
        const size_t stride = static_cast<size_t>(layout.width) * 4u;
        out.pixels.reset(pixels::allocate(stride * layout.height, false));
        // Only interlaced reading needs a pointer to each row; otherwise the list stays empty and
        // pngSurfaceRows does not look at it.
        std::vector<png_bytep> rows;
        if (layout.interlaced) {
            rows.resize(layout.height);
            for (png_uint_32 y = 0; y < layout.height; ++y) rows[y] = out.pixels.get() + y * stride;
        }
        bool opaque = false;
        // The null test comes first, so a failed allocation ends here without any row being read.
        ok = out.pixels != nullptr && pngSurfaceRows(png, &layout, out.pixels.get(), stride, rows.data(), &opaque);
        out.width = static_cast<int>(layout.width);
        out.height = static_cast<int>(layout.height);
        out.stride = static_cast<int>(stride);
        out.opaque = opaque;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// Works on the raw bytes without libpng; the caller has already checked the signature. Width is at
// byte 16, height at 20 and colour type at 25, hence the minimum of 26 bytes. The outputs are
// written only on success.
bool pngSize(const uint8_t* data, size_t size, int& width, int& height, bool& opaque) {
    // The signature, then the IHDR chunk: length, type, width and height (big-endian), depth
    // and colour type.
    if (size < 26 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    auto be32 = [](const uint8_t* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    uint32_t w = be32(data + 16), h = be32(data + 20);
    if (!sizeAllowed(w, h)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    // Without an alpha channel, opaque unless a transparency chunk comes before the pixels.
    const uint8_t colorType = data[25];
    // Judged by the format, not by the pixels: a picture with an alpha channel counts as not
    // opaque here, even if decoding later finds every pixel at 255.
    opaque = (colorType & PNG_COLOR_MASK_ALPHA) == 0;
    // Steps from chunk to chunk, starting behind the 8-byte signature. The bound keeps both length
    // and type readable. The walk ends at a transparency chunk, at the first pixel data, or where
    // the bytes run out.
    for (size_t at = 8; opaque && at + 8 <= size;) {
        uint32_t length = be32(data + at);
        if (std::memcmp(data + at + 4, "tRNS", 4) == 0) opaque = false;
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) break;
        // Length, type and checksum take 12 bytes besides the data: the 13-byte IHDR at 8 leads to
        // the next chunk at 33.
        at += 12 + static_cast<size_t>(length);
    }
    return true;
}

}  // namespace

// --- PNG writing ---

namespace {

// The io pointer is the output string given to png_set_write_fn in writePng.
void pngWrite(png_structp png, png_bytep data, size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void pngFlush(png_structp) {}

// Fills `row` with the PNG bytes of row `y`.
using RowFiller = void (*)(const void* context, int y, uint8_t* row);

// One cheap fixed filter instead of trying all five on every row (the adaptive default, which
// costs most of the time), and fast compression: what is saved here is screenshots and
// drawings, not assets. "Up" (the difference to the row above) packs game frames, with their
// flat and vertically repeating areas, about as well as the adaptive choice.
bool pngWriteRows(png_structp png, png_infop info, int width, int height, bool alpha, RowFiller fill,
                  const void* context, uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    // One row buffer serves the whole picture, because libpng copies each row it is given,
    // including what the "Up" filter needs of the row above.
    for (int y = 0; y < height; ++y) {
        fill(context, y, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

// `alpha` sets both the PNG colour type and the row buffer's size, so `fill` has to match it: 4
// bytes per pixel with alpha, 3 without. A filler of the wrong kind would write past the buffer or
// leave part of it unset.
bool writePng(int width, int height, bool alpha, RowFiller fill, const void* context, std::string& out) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    std::vector<uint8_t> row(static_cast<size_t>(width) * (alpha ? 4u : 3u));
    bool ok = pngWriteRows(png, info, width, height, alpha, fill, context, row.data());
    png_destroy_write_struct(&png, &info);
    // Drops the part of the file that was already appended.
    if (!ok) out.clear();
    return ok;
}

// Context for the two RGBA fillers; rows follow each other without padding.
struct RgbaRows {
    int width;
    const uint8_t* rgba;
};

void rgbaRow(const void* context, int y, uint8_t* row) {
    const auto* c = static_cast<const RgbaRows*>(context);
    std::memcpy(row, c->rgba + static_cast<size_t>(y) * static_cast<size_t>(c->width) * 4u,
                static_cast<size_t>(c->width) * 4u);
}

void rgbaRowWithoutAlpha(const void* context, int y, uint8_t* row) {
    const auto* c = static_cast<const RgbaRows*>(context);
    const uint8_t* in = c->rgba + static_cast<size_t>(y) * static_cast<size_t>(c->width) * 4u;
    for (int x = 0; x < c->width; ++x, in += 4, row += 3) {
        row[0] = in[0];
        row[1] = in[1];
        row[2] = in[2];
    }
}

// Context for the two surface fillers. The stride is in bytes and may be larger than width * 4.
struct ArgbRows {
    int width;
    const uint8_t* argb;
    int stride;
    const uint32_t* words(int y) const {
        return reinterpret_cast<const uint32_t*>(argb + static_cast<size_t>(y) * static_cast<size_t>(stride));
    }
};

// Straight colour of a premultiplied channel, as pixels::imageFromSurface gives it.
inline uint8_t unpremultiply(uint32_t c, uint32_t a) {
    // `a` must not be 0, so callers handle that case first. Colour 50 at alpha 128 gives (12750 +
    // 64) / 128 = 100. The cap matters when a channel exceeds its alpha: 200 at alpha 100 would
    // give 510.
    return static_cast<uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
}

// Leaves out the alpha but still undoes the premultiplying, so a translucent pixel is written in
// its full straight colour, and a fully transparent one as black.
void argbRowAsRgb(const void* context, int y, uint8_t* row) {
    const auto* c = static_cast<const ArgbRows*>(context);
    const uint32_t* in = c->words(y);
    for (int x = 0; x < c->width; ++x, row += 3) {
        uint32_t p = in[x], a = p >> 24;
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (a == 255) {
            row[0] = static_cast<uint8_t>(r);
            row[1] = static_cast<uint8_t>(g);
            row[2] = static_cast<uint8_t>(b);
        } else if (a == 0) {
            row[0] = row[1] = row[2] = 0;
        } else {
            row[0] = unpremultiply(r, a);
            row[1] = unpremultiply(g, a);
            row[2] = unpremultiply(b, a);
        }
    }
}

void argbRowAsRgba(const void* context, int y, uint8_t* row) {
    const auto* c = static_cast<const ArgbRows*>(context);
    const uint32_t* in = c->words(y);
    for (int x = 0; x < c->width; ++x, row += 4) {
        uint32_t p = in[x], a = p >> 24;
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Only partly transparent pixels need the division; opaque ones are already straight.
        if (a != 255 && a != 0) {
            r = unpremultiply(r, a);
            g = unpremultiply(g, a);
            b = unpremultiply(b, a);
        } else if (a == 0) {
            r = g = b = 0;
        }
        row[0] = static_cast<uint8_t>(r);
        row[1] = static_cast<uint8_t>(g);
        row[2] = static_cast<uint8_t>(b);
        row[3] = static_cast<uint8_t>(a);
    }
}

}  // namespace

bool encodePng(int width, int height, const uint8_t* rgba, std::string& out) {
    out.clear();
    if (width <= 0 || height <= 0 || rgba == nullptr) return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    bool opaque = true;
    // Stops at the first pixel that is not opaque. A wholly opaque picture is written as RGB, with
    // a quarter fewer bytes to compress.
    for (size_t i = 0; i < count && opaque; ++i) opaque = rgba[i * 4 + 3] == 255;
    RgbaRows rows{width, rgba};
    return writePng(width, height, !opaque, opaque ? rgbaRowWithoutAlpha : rgbaRow, &rows, out);
}

// With keepAlpha false the picture is written as RGB whatever its alpha. With it true, alpha is
// still left out when every pixel turns out to be opaque.
bool encodeSurfacePng(int width, int height, const uint8_t* argb, int stride, bool keepAlpha, std::string& out) {
    out.clear();
    if (width <= 0 || height <= 0 || argb == nullptr || stride < width * 4) return false;
    ArgbRows rows{width, argb, stride};
    bool opaque = true;
    // keepAlpha in the condition skips the whole scan when the answer would not be used. The break
    // below leaves only the inner loop; `opaque` then ends this one.
    for (int y = 0; y < height && opaque && keepAlpha; ++y) {
        const uint32_t* row = rows.words(y);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 255) {
                opaque = false;
                break;
            }
    }
    bool alpha = keepAlpha && !opaque;
    return writePng(width, height, alpha, alpha ? argbRowAsRgba : argbRowAsRgb, &rows, out);
}

// --- JPEG ---

namespace {

// mgr has to stay the first member: libjpeg hands back only cinfo->err, a pointer to mgr, and the
// handlers cast it to the whole struct.
struct JpegErrors {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool warned;
};

// libjpeg requires that this handler does not return, so it jumps to the setjmp of the step in
// progress.
void jpegErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }

// `warned` is not reset between steps, so a warning raised while reading the header still fails
// the picture later on.
void jpegEmit(j_common_ptr cinfo, int level) {
    // Level -1 is a warning about damaged data (premature end, corrupt segment): such a
    // picture is refused rather than shown half grey.
    if (level < 0) reinterpret_cast<JpegErrors*>(cinfo->err)->warned = true;
}

// Replaces libjpeg's default, which prints messages to stderr.
void jpegOutput(j_common_ptr) {}

bool jpegStart(jpeg_decompress_struct* cinfo, JpegErrors* errors, const uint8_t* data, size_t size) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
    // Comes before jpeg_start_decompress, which allocates working memory according to the size.
    if (!sizeAllowed(cinfo->image_width, cinfo->image_height)) return false;
    // libjpeg turns YCCK into CMYK but does not turn CMYK into RGB, so those pictures come out as
    // CMYK and decodeJpeg converts them afterwards.
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK)
        cinfo->out_color_space = JCS_CMYK;
    else
        cinfo->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(cinfo);
    // The callers size their rows as image width * 4 bytes, so the output has to have four
    // components and be unscaled.
    return cinfo->output_components == 4 && cinfo->output_width == cinfo->image_width &&
           cinfo->output_height == cinfo->image_height && !errors->warned;
}

bool jpegReadRows(jpeg_decompress_struct* cinfo, JpegErrors* errors, uint8_t* pixels) {
    if (setjmp(errors->jump)) return false;
    size_t stride = static_cast<size_t>(cinfo->output_width) * 4u;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = pixels + static_cast<size_t>(cinfo->output_scanline) * stride;
        // libjpeg advances output_scanline itself; if it gave no row, the loop would stay on the
        // same line for ever.
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(cinfo);
    return !errors->warned;
}

// Adobe writes CMYK inverted (0 is full ink); others store it plainly.
void cmykToRgba(uint8_t* pixels, size_t count, bool inverted) {
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        // After this both kinds hold 255 for no ink, so each colour is simply scaled by the black
        // channel. Inverted c = 200, k = 128 gives 200 * 128 / 255 = 100, and plain c = 55, k =
        // 127 gives the same.
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        p[0] = static_cast<uint8_t>(c * k / 255);
        p[1] = static_cast<uint8_t>(m * k / 255);
        p[2] = static_cast<uint8_t>(y * k / 255);
        p[3] = 255;
    }
}

}  // namespace

bool decodeJpeg(const uint8_t* data, size_t size, Decoded& out) {
    out = Decoded();
    jpeg_decompress_struct cinfo;
    // Zeroed so that jpeg_destroy_decompress finds nothing to free if creating the decompressor
    // itself failed.
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrors errors;
    std::memset(&errors, 0, sizeof errors);
    // Fills in all the default handlers, so the three replacements have to come after it.
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegErrorExit;
    errors.mgr.emit_message = jpegEmit;
    errors.mgr.output_message = jpegOutput;

    bool ok = jpegStart(&cinfo, &errors, data, size);
    if (ok) {
        out.rgba.resize(static_cast<size_t>(cinfo.output_width) * cinfo.output_height * 4u);
        ok = jpegReadRows(&cinfo, &errors, out.rgba.data());
    }
    if (ok) {
        out.width = static_cast<int>(cinfo.output_width);
        out.height = static_cast<int>(cinfo.output_height);
        if (cinfo.out_color_space == JCS_CMYK)
            cmykToRgba(out.rgba.data(), static_cast<size_t>(out.width) * static_cast<size_t>(out.height),
                       cinfo.saw_Adobe_marker != 0);
    }
    jpeg_destroy_decompress(&cinfo);
    if (!ok) out = Decoded();
    return ok;
}

// --- JPEG straight into a drawing surface ---

namespace {

struct JpegDecoder {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    JpegDecoder() {
        std::memset(&cinfo, 0, sizeof cinfo);
        std::memset(&errors, 0, sizeof errors);
        cinfo.err = jpeg_std_error(&errors.mgr);
        errors.mgr.error_exit = jpegErrorExit;
        errors.mgr.emit_message = jpegEmit;
        errors.mgr.output_message = jpegOutput;
    }
    ~JpegDecoder() { jpeg_destroy_decompress(&cinfo); }
};

// Stops before decompression starts, so that readSize can use it for the size alone. jpegToSurface
// carries on with jpegSurfaceStart.
bool jpegHeader(jpeg_decompress_struct* cinfo, JpegErrors* errors, const uint8_t* data, size_t size) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
    return sizeAllowed(cinfo->image_width, cinfo->image_height);
}

// Needs a setjmp of its own: jpegHeader has returned, so a jump to the one made there would be
// invalid.
bool jpegSurfaceStart(jpeg_decompress_struct* cinfo, JpegErrors* errors) {
    if (setjmp(errors->jump)) return false;
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK)
        cinfo->out_color_space = JCS_CMYK;
    else
        cinfo->out_color_space = kBigEndian ? JCS_EXT_ARGB : JCS_EXT_BGRA;
    jpeg_start_decompress(cinfo);
    return cinfo->output_components == 4 && cinfo->output_width == cinfo->image_width &&
           cinfo->output_height == cinfo->image_height && !errors->warned;
}

// CMYK bytes of a row to opaque ARGB32 words, as cmykToRgba does it.
void cmykRowToArgb(uint8_t* row, int width, bool inverted) {
    for (int x = 0; x < width; ++x) {
        uint8_t* p = row + static_cast<size_t>(x) * 4u;
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // All four bytes were read above, so the word can replace them in place.
        uint32_t word = 0xFF000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (y * k / 255);
        std::memcpy(p, &word, 4);
    }
}

// CMYK rows are converted one by one right after decoding, in the same four bytes per pixel.
bool jpegSurfaceRows(jpeg_decompress_struct* cinfo, JpegErrors* errors, uint8_t* pixels, size_t stride) {
    if (setjmp(errors->jump)) return false;
    const bool cmyk = cinfo->out_color_space == JCS_CMYK;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = pixels + static_cast<size_t>(cinfo->output_scanline) * stride;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
        if (cmyk) cmykRowToArgb(row, static_cast<int>(cinfo->output_width), cinfo->saw_Adobe_marker != 0);
    }
    jpeg_finish_decompress(cinfo);
    return !errors->warned;
}

// The early returns rely on JpegDecoder's destructor for cleanup. Pixels left in `out` by a failed
// row step are cleared by decodeToSurface.
bool jpegToSurface(const uint8_t* data, size_t size, Surface& out) {
    JpegDecoder d;
    if (!jpegHeader(&d.cinfo, &d.errors, data, size) || !jpegSurfaceStart(&d.cinfo, &d.errors)) return false;
    const size_t stride = static_cast<size_t>(d.cinfo.output_width) * 4u;
    out.pixels.reset(pixels::allocate(stride * d.cinfo.output_height, false));
    if (out.pixels == nullptr || !jpegSurfaceRows(&d.cinfo, &d.errors, out.pixels.get(), stride)) return false;
    out.width = static_cast<int>(d.cinfo.output_width);
    out.height = static_cast<int>(d.cinfo.output_height);
    out.stride = static_cast<int>(stride);
    // JPEG has no alpha channel, and the CMYK conversion writes alpha 255.
    out.opaque = true;
    return true;
}

}  // namespace

// On failure width, height and opaque keep the values they had; `opaque` may be null.
bool readSize(const uint8_t* data, size_t size, int& width, int& height, bool* opaque) {
    bool solid = false;
    bool ok = false;
    if (data != nullptr && looksLikePng(data, size)) {
        ok = pngSize(data, size, width, height, solid);
    } else if (data != nullptr && looksLikeJpeg(data, size)) {
        JpegDecoder d;
        ok = jpegHeader(&d.cinfo, &d.errors, data, size);
        if (ok) {
            width = static_cast<int>(d.cinfo.image_width);
            height = static_cast<int>(d.cinfo.image_height);
            solid = true;
        }
    }
    if (ok && opaque) *opaque = solid;
    return ok;
}

bool decodeToSurface(const uint8_t* data, size_t size, Surface& out) {
    out = Surface();
    bool ok = false;
    if (data != nullptr && looksLikePng(data, size))
        ok = pngToSurface(data, size, out);
    else if (data != nullptr && looksLikeJpeg(data, size))
        ok = jpegToSurface(data, size, out);
    // The one place where a failed decode is undone, whichever format left something in `out`.
    if (!ok || out.width <= 0 || out.height <= 0) {
        out = Surface();
        return false;
    }
    return true;
}

}  // namespace eng::codec
