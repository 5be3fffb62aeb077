#pragma once

// Pictures as a hostile server would send them, made small: PNGs built chunk by chunk (text
// bombs, surplus pixel data, headers claiming huge sizes) and progressive JPEGs with their
// last scan repeated.

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/engine/render/JpegEncode.h"

namespace hostile {

inline std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

inline std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const auto crc = static_cast<uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    return be32(static_cast<uint32_t>(data.size())) + body + be32(crc);
}

inline std::string deflated(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    ::compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

inline std::string signature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

inline std::string ihdr(uint32_t w, uint32_t h) {
    return chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5));  // 8-bit RGBA
}

// The raw rows of a `side` x `side` RGBA picture, each with filter byte 0: opaque red.
inline std::string redRows(uint32_t side) {
    std::string row(1, '\0');
    for (uint32_t x = 0; x < side; ++x) row += std::string("\xff\x00\x00\xff", 4);
    std::string rows;
    for (uint32_t y = 0; y < side; ++y) rows += row;
    return rows;
}

// A red `side` x `side` PNG with `extra` chunks before its pixel data.
inline std::string png(uint32_t side, const std::string& extra = "") {
    return signature() + ihdr(side, side) + extra + chunk("IDAT", deflated(redRows(side))) + chunk("IEND", "");
}

// `count` compressed text chunks, each inflating to `textBytes`, and as many of libpng's
// other text kinds and of a chunk nobody knows.
inline std::string textBomb(int count, size_t textBytes) {
    const std::string text = deflated(std::string(textBytes, 'a'));
    std::string chunks;
    for (int i = 0; i < count; ++i) {
        const std::string key = "Comment" + std::to_string(i);
        chunks += chunk("zTXt", key + std::string(2, '\0') + text);
        chunks += chunk("iTXt", key + std::string("\0\1\0\0\0", 5) + text);
        chunks += chunk("tEXt", key + std::string(1, '\0') + std::string(1000, 'b'));
        chunks += chunk("bOMb", std::string(1000, 'c'));
    }
    return chunks;
}

// A red `side` x `side` PNG whose one zlib stream goes on after its rows with `surplus`
// zero bytes, in IDAT chunks of at most 64 KiB.
inline std::string inflateBomb(uint32_t side, size_t surplus) {
    z_stream z{};
    deflateInit(&z, 9);
    std::string compressed;
    auto feed = [&](const std::string& in, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = static_cast<uInt>(in.size());
        char buffer[65536];
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            compressed.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    };
    feed(redRows(side), Z_NO_FLUSH);
    const std::string zeros(1 << 20, '\0');
    for (size_t left = surplus; left > 0; left -= std::min(left, zeros.size()))
        feed(zeros.substr(0, std::min(left, zeros.size())), Z_NO_FLUSH);
    feed("", Z_FINISH);
    deflateEnd(&z);
    std::string idat;
    for (size_t at = 0; at < compressed.size(); at += 65536) idat += chunk("IDAT", compressed.substr(at, 65536));
    return signature() + ihdr(side, side) + idat + chunk("IEND", "");
}

// A PNG whose header claims `w` x `h`, with a little pixel data behind it.
inline std::string claiming(uint32_t w, uint32_t h) {
    return signature() + ihdr(w, h) + chunk("IDAT", deflated(std::string(4096, '\0'))) + chunk("IEND", "");
}

// A grey `side` x `side` progressive JPEG whose last scan is repeated until it has `scans`
// (libjpeg's progression for grey has 6).
inline std::string scanBomb(int side, int scans) {
    const std::string bytes = picturetest::encodeJpeg(side, side, 1, std::vector<uint8_t>(size_t(side) * side, 128), 75, true);
    const size_t end = bytes.rfind("\xff\xd9");
    const size_t last = bytes.rfind("\xff\xda");
    const std::string scan = bytes.substr(last, end - last);
    std::string repeated;
    for (int i = 6; i < scans; ++i) repeated += scan;
    return bytes.substr(0, end) + repeated + "\xff\xd9";
}

}  // namespace hostile
