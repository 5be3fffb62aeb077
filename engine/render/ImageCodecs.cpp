#include "engine/render/ImageCodecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "engine/render/Image.h"

// libpng and libjpeg report errors by longjmp. Every function below that calls setjmp holds
// only plain C data, so the jump never skips a C++ destructor; the buffers live in the callers.

namespace eng::codec {

bool sizeAllowed(long long width, long long height) {
    if (width <= 0 || height <= 0) return false;
    if (width > Image::kMaxSide || height > Image::kMaxSide) return false;
    return static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4ull <= Image::kMaxBytes;
}

bool looksLikePng(const uint8_t* data, size_t size) {
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool looksLikeJpeg(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// --- PNG ---

namespace {

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void pngRead(png_structp png, png_bytep out, size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (n > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

// Reads the header, refuses oversized pictures and sets up the expansion to 8-bit RGBA.
bool pngReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, width, height, &depth, &colorType, &interlace, nullptr, nullptr);
    if (!sizeAllowed(*width, *height)) return false;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<size_t>(*width) * 4u;
}

bool pngReadRows(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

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
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        out = Decoded();
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

namespace {

void pngWrite(png_structp png, png_bytep data, size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void pngFlush(png_structp) {}

bool pngWriteAll(png_structp png, png_infop info, int width, int height, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool encodePng(int width, int height, const uint8_t* rgba, std::string& out) {
    out.clear();
    if (width <= 0 || height <= 0 || rgba == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4u);
    bool ok = pngWriteAll(png, info, width, height, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) out.clear();
    return ok;
}

// --- JPEG ---

namespace {

struct JpegErrors {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool warned;
};

void jpegErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }

void jpegEmit(j_common_ptr cinfo, int level) {
    // Level -1 is a warning about damaged data (premature end, corrupt segment): such a
    // picture is refused rather than shown half grey.
    if (level < 0) reinterpret_cast<JpegErrors*>(cinfo->err)->warned = true;
}

void jpegOutput(j_common_ptr) {}

bool jpegStart(jpeg_decompress_struct* cinfo, JpegErrors* errors, const uint8_t* data, size_t size) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (!sizeAllowed(cinfo->image_width, cinfo->image_height)) return false;
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK)
        cinfo->out_color_space = JCS_CMYK;
    else
        cinfo->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(cinfo);
    return cinfo->output_components == 4 && cinfo->output_width == cinfo->image_width &&
           cinfo->output_height == cinfo->image_height && !errors->warned;
}

bool jpegReadRows(jpeg_decompress_struct* cinfo, JpegErrors* errors, uint8_t* pixels) {
    if (setjmp(errors->jump)) return false;
    size_t stride = static_cast<size_t>(cinfo->output_width) * 4u;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = pixels + static_cast<size_t>(cinfo->output_scanline) * stride;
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
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrors errors;
    std::memset(&errors, 0, sizeof errors);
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

}  // namespace eng::codec
