#include "engine/render/ImageCodecs.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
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

// The bytes of one PNG. Once every row is out, libpng would go on inflating whatever data
// follows in the stream, to its end; asked for more bytes then, the source stops the decoder
// instead (`complete`), and the rows are kept.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
    png_uint_32 rows = 0;  // known once the header is read
    bool interlaced = false;
    bool complete = false;
    bool opaque = true;  // every row premultiplied so far was opaque

    bool rowsDone(png_const_structrp png) const {
        if (rows == 0) return false;
        return interlaced ? png_get_current_pass_number(png) >= 7 : png_get_current_row_number(png) >= rows;
    }
};

void pngRead(png_structp png, png_bytep out, size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (src->rowsDone(png)) {
        src->complete = true;
        png_error(png, "every row is read");
    }
    if (n > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

// An error handler of libpng must not return. The jump lands in the setjmp made last, which is why
// each reading or writing step sets its own before it calls the library: the frame of an earlier
// step is gone by then.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// What libpng allocates for itself, counted: each block carries its size in front.
struct PngMemory {
    size_t now = 0, peak = 0;
};
constexpr size_t kBlockHeader = alignof(std::max_align_t);

png_voidp pngMalloc(png_structp png, png_alloc_size_t n) {
    auto* memory = static_cast<PngMemory*>(png_get_mem_ptr(png));
    auto* block = static_cast<uint8_t*>(std::malloc(n + kBlockHeader));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &n, sizeof n);
    memory->now += n;
    memory->peak = std::max(memory->peak, memory->now);
    return block + kBlockHeader;
}

void pngFree(png_structp png, png_voidp p) {
    if (p == nullptr) return;
    auto* block = static_cast<uint8_t*>(p) - kBlockHeader;
    png_alloc_size_t n = 0;
    std::memcpy(&n, block, sizeof n);
    static_cast<PngMemory*>(png_get_mem_ptr(png))->now -= n;
    std::free(block);
}

// The header's facts, read straight from the bytes: the signature, then the IHDR chunk
// (length, type, width and height big-endian, depth, colour type, ..., interlace).
struct PngHeader {
    uint32_t width = 0, height = 0;
    uint8_t depth = 0, colorType = 0, interlace = 0;
};

bool pngHeaderOf(const uint8_t* data, size_t size, PngHeader& header) {
    if (size < 29 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    header.width = be32(data + 16);
    header.height = be32(data + 20);
    header.depth = data[24];
    header.colorType = data[25];
    header.interlace = data[28];
    return true;
}

// Bytes of the raw rows, filter bytes included (an interlaced picture has up to seven passes,
// each row with its own filter byte).
size_t pngRawBytes(const PngHeader& h) {
    const int channels = h.colorType == PNG_COLOR_TYPE_GRAY         ? 1
                         : h.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : h.colorType == PNG_COLOR_TYPE_RGB        ? 3
                         : h.colorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                                                                    : 1;
    const unsigned long long bits = static_cast<unsigned long long>(h.width) * channels * std::max<int>(h.depth, 1);
    const unsigned long long rows = static_cast<unsigned long long>(h.height) * (h.interlace ? 2u : 1u) + 8u;
    return static_cast<size_t>(rows * ((bits + 7) / 8 + 1));
}

// The chunks, whole, up to a whole end chunk (a file cut short is refused without inflating
// anything), with the compressed pixel data all together within what the rows can need.
bool pngChunksWithinBounds(const uint8_t* data, size_t size, const PngHeader& header) {
    const size_t most = kMaxPngDataFor(pngRawBytes(header));
    size_t idat = 0;
    for (size_t at = 8; at + 12 <= size;) {
        const size_t length = be32(data + at);
        if (length > size - at - 12) return false;
        const uint8_t* type = data + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            idat += length;
            if (idat > most) return false;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + length;
    }
    return false;
}

// libpng with the bounds of every decode (see ImageCodecs.h), reading from memory. Each
// decode makes one; what it held is reported through `stats`.
struct PngReader {
    PngSource src;
    PngMemory memory;
    png_structp png = nullptr;
    png_infop info = nullptr;

    PngReader(const uint8_t* data, size_t size) : src{data, size, 0} {
        png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning, &memory, pngMalloc,
                                       pngFree);
        if (png == nullptr) return;
        info = png_create_info_struct(png);
        if (info == nullptr) return;
        png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
        png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
        png_set_chunk_cache_max(png, 8);
        // Every chunk but the header, palette, transparency, pixel data and end is skipped
        // unread: text (compressed or not), colour profiles and chunks libpng does not know.
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
#if defined(PNG_IGNORE_ADLER32)
        // Every chunk's CRC is still checked, which already catches damage; the second checksum
        // over the inflated pixels costs a seventh of the decoding.
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
        png_set_read_fn(png, &src, pngRead);
    }
    ~PngReader() {
        if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool ready() const { return info != nullptr; }
    // After the header: how many rows the source is to let out.
    void expectRows() {
        src.rows = png_get_image_height(png, info);
        src.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    }
    void report(DecodeStats* stats) const {
        if (stats == nullptr) return;
        stats->inputRead = src.pos;
        stats->decoderPeak = memory.peak;
    }
};

// The header from the bytes, within the size limits and with its pixel data within bounds.
bool pngAcceptable(const uint8_t* data, size_t size) {
    PngHeader header;
    return pngHeaderOf(data, size, header) && sizeAllowed(header.width, header.height) &&
           pngChunksWithinBounds(data, size, header);
}

bool allowed(const Limits& limits, size_t bytes) { return !limits.allow || limits.allow(bytes); }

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

// Every row, and no more: the data after the last row is not inflated (see PngSource).
bool pngReadRows(png_structp png, PngSource* src, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return src->complete;
    png_read_image(png, rows);
    return true;
}

}  // namespace

size_t kMaxPngDataFor(size_t rawBytes) { return rawBytes + rawBytes / 8 + 64u * 1024u; }

bool decodePng(const uint8_t* data, size_t size, Decoded& out, const Limits& limits, DecodeStats* stats) {
    out = Decoded();
    if (data == nullptr || !pngAcceptable(data, size)) return false;
    PngReader reader(data, size);
    if (!reader.ready()) return false;

    png_uint_32 width = 0, height = 0;
    bool ok = pngReadHeader(reader.png, reader.info, &width, &height) &&
              allowed(limits, static_cast<size_t>(width) * height * 4u);
    if (ok) {
        reader.expectRows();
        out.rgba.resize(static_cast<size_t>(width) * height * 4u);
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.rgba.data() + static_cast<size_t>(y) * width * 4u;
        ok = pngReadRows(reader.png, &reader.src, rows.data());
    }
    reader.report(stats);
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

// Decodes every row into `pixels`, premultiplying each row while it is still in the cache,
// and stops there (see PngSource). `opaque` ends true when every pixel is.
bool pngSurfaceRows(png_structp png, const PngLayout* layout, PngSource* src, uint8_t* pixels, size_t stride,
                    png_bytep* rows, bool* opaque) {
    const int width = static_cast<int>(layout->width);
    if (setjmp(png_jmpbuf(png))) {
        if (!src->complete) return false;
        // Stopped inside the last row's read, after libpng had written it.
        if (layout->interlaced) {
            for (png_uint_32 y = 0; y < layout->height && layout->hasAlpha; ++y)
                src->opaque = premultiplyRow(reinterpret_cast<uint32_t*>(rows[y]), width) && src->opaque;
        } else if (layout->hasAlpha) {
            uint8_t* last = pixels + static_cast<size_t>(layout->height - 1) * stride;
            src->opaque = premultiplyRow(reinterpret_cast<uint32_t*>(last), width) && src->opaque;
        }
        *opaque = src->opaque;
        return true;
    }
    if (layout->interlaced) {
        png_read_image(png, rows);
        if (layout->hasAlpha)
            for (png_uint_32 y = 0; y < layout->height; ++y)
                src->opaque = premultiplyRow(reinterpret_cast<uint32_t*>(rows[y]), width) && src->opaque;
    } else {
        for (png_uint_32 y = 0; y < layout->height; ++y) {
            uint8_t* row = pixels + static_cast<size_t>(y) * stride;
            png_read_row(png, row, nullptr);
            if (layout->hasAlpha) src->opaque = premultiplyRow(reinterpret_cast<uint32_t*>(row), width) && src->opaque;
        }
    }
    *opaque = src->opaque;
    return true;
}

bool pngToSurface(const uint8_t* data, size_t size, Surface& out, const Limits& limits, DecodeStats* stats) {
    if (!pngAcceptable(data, size)) return false;
    PngReader reader(data, size);
    if (!reader.ready()) return false;

    PngLayout layout;
    bool ok = pngSurfaceHeader(reader.png, reader.info, &layout);
    const size_t stride = static_cast<size_t>(layout.width) * 4u;
    ok = ok && allowed(limits, stride * layout.height);
    if (ok) {
        reader.expectRows();
        out.pixels.reset(pixels::allocate(stride * layout.height, false));
        std::vector<png_bytep> rows;
        if (layout.interlaced) {
            rows.resize(layout.height);
            for (png_uint_32 y = 0; y < layout.height; ++y) rows[y] = out.pixels.get() + y * stride;
        }
        bool opaque = false;
        ok = out.pixels != nullptr &&
             pngSurfaceRows(reader.png, &layout, &reader.src, out.pixels.get(), stride, rows.data(), &opaque);
        out.width = static_cast<int>(layout.width);
        out.height = static_cast<int>(layout.height);
        out.stride = static_cast<int>(stride);
        out.opaque = opaque;
    }
    reader.report(stats);
    return ok;
}

bool pngSize(const uint8_t* data, size_t size, int& width, int& height, bool& opaque) {
    PngHeader header;
    if (!pngHeaderOf(data, size, header) || !sizeAllowed(header.width, header.height)) return false;
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    // Without an alpha channel, opaque unless a transparency chunk comes before the pixels.
    opaque = (header.colorType & PNG_COLOR_MASK_ALPHA) == 0;
    for (size_t at = 8; opaque && at + 8 <= size;) {
        const uint32_t length = be32(data + at);
        if (std::memcmp(data + at + 4, "tRNS", 4) == 0) opaque = false;
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) break;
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

// Called while libjpeg reads: a picture past the scan limit is given up at once.
struct JpegProgress {
    jpeg_progress_mgr mgr;
    int scans;
};

void jpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* progress = reinterpret_cast<JpegProgress*>(cinfo->progress);
    progress->scans = std::max(progress->scans, d->input_scan_number);
    if (d->input_scan_number > kMaxJpegScans) jpegErrorExit(cinfo);
}

// libjpeg with the bounds of every decode (see ImageCodecs.h), reading from memory.
struct JpegDecoder {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    JpegProgress progress;
    JpegDecoder() {
        std::memset(&cinfo, 0, sizeof cinfo);
        std::memset(&errors, 0, sizeof errors);
        std::memset(&progress, 0, sizeof progress);
        cinfo.err = jpeg_std_error(&errors.mgr);
        errors.mgr.error_exit = jpegErrorExit;
        errors.mgr.emit_message = jpegEmit;
        errors.mgr.output_message = jpegOutput;
        progress.mgr.progress_monitor = jpegProgress;
    }
    ~JpegDecoder() { jpeg_destroy_decompress(&cinfo); }
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    void report(DecodeStats* stats) const {
        if (stats) stats->scans = std::max(progress.scans, cinfo.input_scan_number);
    }
};

bool jpegHeader(JpegDecoder* d, const uint8_t* data, size_t size) {
    jpeg_decompress_struct* cinfo = &d->cinfo;
    if (setjmp(d->errors.jump)) return false;
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kMaxJpegMemory;
    cinfo->progress = &d->progress.mgr;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
    return cinfo->num_components <= 4 && sizeAllowed(cinfo->image_width, cinfo->image_height);
}

// Starts the decompression into 4-byte pixels: CMYK as it is, anything else as `rgbLayout`.
bool jpegStart(JpegDecoder* d, J_COLOR_SPACE rgbLayout) {
    jpeg_decompress_struct* cinfo = &d->cinfo;
    if (setjmp(d->errors.jump)) return false;
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK)
        cinfo->out_color_space = JCS_CMYK;
    else
        cinfo->out_color_space = rgbLayout;
    jpeg_start_decompress(cinfo);
    return cinfo->output_components == 4 && cinfo->output_width == cinfo->image_width &&
           cinfo->output_height == cinfo->image_height && !d->errors.warned;
}

// Decodes every row into `pixels`, each row through `row` once written, and stops there:
// what follows the last row is never read.
bool jpegReadRows(JpegDecoder* d, uint8_t* pixels, size_t stride, void (*row)(uint8_t*, int, bool)) {
    jpeg_decompress_struct* cinfo = &d->cinfo;
    if (setjmp(d->errors.jump)) return false;
    const bool cmyk = cinfo->out_color_space == JCS_CMYK;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW line = pixels + static_cast<size_t>(cinfo->output_scanline) * stride;
        if (jpeg_read_scanlines(cinfo, &line, 1) != 1) return false;
        if (cmyk) row(line, static_cast<int>(cinfo->output_width), cinfo->saw_Adobe_marker != 0);
    }
    return !d->errors.warned;
}

// Adobe writes CMYK inverted (0 is full ink); others store it plainly.
void cmykChannels(const uint8_t* p, bool inverted, unsigned& r, unsigned& g, unsigned& b) {
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    r = c * k / 255;
    g = m * k / 255;
    b = y * k / 255;
}

// CMYK bytes of a row to opaque RGBA.
void cmykRowToRgba(uint8_t* row, int width, bool inverted) {
    for (int x = 0; x < width; ++x) {
        uint8_t* p = row + static_cast<size_t>(x) * 4u;
        unsigned r, g, b;
        cmykChannels(p, inverted, r, g, b);
        p[0] = static_cast<uint8_t>(r);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(b);
        p[3] = 255;
    }
}

// CMYK bytes of a row to opaque ARGB32 words.
void cmykRowToArgb(uint8_t* row, int width, bool inverted) {
    for (int x = 0; x < width; ++x) {
        uint8_t* p = row + static_cast<size_t>(x) * 4u;
        unsigned r, g, b;
        cmykChannels(p, inverted, r, g, b);
        uint32_t word = 0xFF000000u | (r << 16) | (g << 8) | b;
        std::memcpy(p, &word, 4);
    }
}

}  // namespace

bool decodeJpeg(const uint8_t* data, size_t size, Decoded& out, const Limits& limits, DecodeStats* stats) {
    out = Decoded();
    if (data == nullptr) return false;
    JpegDecoder d;
    bool ok = jpegHeader(&d, data, size) &&
              allowed(limits, static_cast<size_t>(d.cinfo.image_width) * d.cinfo.image_height * 4u) &&
              jpegStart(&d, JCS_EXT_RGBA);
    if (ok) {
        out.rgba.resize(static_cast<size_t>(d.cinfo.output_width) * d.cinfo.output_height * 4u);
        ok = jpegReadRows(&d, out.rgba.data(), static_cast<size_t>(d.cinfo.output_width) * 4u, cmykRowToRgba);
    }
    d.report(stats);
    if (!ok) {
        out = Decoded();
        return false;
    }
    out.width = static_cast<int>(d.cinfo.output_width);
    out.height = static_cast<int>(d.cinfo.output_height);
    return true;
}

// --- JPEG straight into a drawing surface ---

namespace {

bool jpegToSurface(const uint8_t* data, size_t size, Surface& out, const Limits& limits, DecodeStats* stats) {
    JpegDecoder d;
    bool ok = jpegHeader(&d, data, size) &&
              allowed(limits, static_cast<size_t>(d.cinfo.image_width) * d.cinfo.image_height * 4u) &&
              jpegStart(&d, kBigEndian ? JCS_EXT_ARGB : JCS_EXT_BGRA);
    if (ok) {
        const size_t stride = static_cast<size_t>(d.cinfo.output_width) * 4u;
        out.pixels.reset(pixels::allocate(stride * d.cinfo.output_height, false));
        ok = out.pixels != nullptr && jpegReadRows(&d, out.pixels.get(), stride, cmykRowToArgb);
        out.width = static_cast<int>(d.cinfo.output_width);
        out.height = static_cast<int>(d.cinfo.output_height);
        out.stride = static_cast<int>(stride);
        out.opaque = true;
    }
    d.report(stats);
    return ok;
}

}  // namespace

bool readSize(const uint8_t* data, size_t size, int& width, int& height, bool* opaque) {
    bool solid = false;
    bool ok = false;
    if (data != nullptr && looksLikePng(data, size)) {
        ok = pngSize(data, size, width, height, solid);
    } else if (data != nullptr && looksLikeJpeg(data, size)) {
        JpegDecoder d;
        ok = jpegHeader(&d, data, size);
        if (ok) {
            width = static_cast<int>(d.cinfo.image_width);
            height = static_cast<int>(d.cinfo.image_height);
            solid = true;
        }
    }
    if (ok && opaque) *opaque = solid;
    return ok;
}

bool decodeToSurface(const uint8_t* data, size_t size, Surface& out, const Limits& limits, DecodeStats* stats) {
    out = Surface();
    bool ok = false;
    if (data != nullptr && looksLikePng(data, size))
        ok = pngToSurface(data, size, out, limits, stats);
    else if (data != nullptr && looksLikeJpeg(data, size))
        ok = jpegToSurface(data, size, out, limits, stats);
    if (!ok || out.width <= 0 || out.height <= 0) {
        out = Surface();
        return false;
    }
    return true;
}

}  // namespace eng::codec
