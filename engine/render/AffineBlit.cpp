/*
 * Draws a rectangle of a source picture into a destination box through an affine map, with
 * bilinear filtering and Over or saturating Add. drawAffine picks one instantiation of drawRows,
 * which settles mode and tinting outside the pixel loop. For each row spanFor shrinks the x range
 * to what the source can reach, and 16.16 coordinates step across it. With SSE2, pixels go in
 * pairs or singly while their taps lie inside the rectangle; edge pixels, and builds without SSE2,
 * use the scalar helpers. Colour must stay within alpha up to the blend, because the scalar Over
 * adds packed channels without saturating.
 */
#include "engine/render/AffineBlit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::blit {

namespace {

// Every other byte of a pixel. The eight free bits above each let one 32-bit multiply serve two
// channels, since 255 * 256 = 65280 still fits in 16 bits.
constexpr uint32_t kPair = 0x00FF00FFu;

// a + (b - a) * w / 256 on each byte, w in 0..255.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    // The weights sum to 256, so equal inputs come back unchanged and no channel carries into its
    // neighbour. With a = 255, b = 0 and w = 64 a channel becomes 255 * 192 >> 8 = 191.
    uint32_t iw = 256 - w;
    uint32_t rb = (((a & kPair) * iw + (b & kPair) * w) >> 8) & kPair;
    // This pair is not shifted back down: the high bytes of its products already sit where alpha
    // and green belong.
    uint32_t ag = (((a >> 8) & kPair) * iw + ((b >> 8) & kPair) * w) & ~kPair;
    return rb | ag;
}

// Two channels (00XX00YY) times a / 255, rounded.
inline uint32_t mulPair(uint32_t x, uint32_t a) {
    // Adding the high byte back in turns a division by 256 into a rounded one by 255. For 255 *
    // 255 the sum is 65153, plus 254 makes 65407, and the shift gives 255; shifting the bare
    // product would give 254 and darken the pixel.
    uint32_t t = x * a + 0x00800080u;
    return ((t + ((t >> 8) & kPair)) >> 8) & kPair;
}

inline uint32_t over(uint32_t s, uint32_t d) {
    uint32_t ia = 255 - (s >> 24);
    if (ia == 0) return s;
    // The plain addition cannot carry between channels as long as s is premultiplied: its colour
    // is at most its alpha, and the destination's share is at most 255 minus that alpha.
    return s + (mulPair(d & kPair, ia) | (mulPair((d >> 8) & kPair, ia) << 8));
}

// Per-byte saturating add.
inline uint32_t addSat(uint32_t s, uint32_t d) {
    uint32_t rb = (d & kPair) + (s & kPair);
    // A carry in bit 8 makes the subtraction yield 0xFF, which fills the channel; without one it
    // yields 0x100, which the mask drops. So 200 + 100 = 300 becomes 255, while 100 + 50 stays
    // 150.
    rb = (rb | (0x01000100u - ((rb >> 8) & 0x00010001u))) & kPair;
    uint32_t ag = ((d >> 8) & kPair) + ((s >> 8) & kPair);
    ag = (ag | (0x01000100u - ((ag >> 8) & 0x00010001u))) & kPair;
    return rb | (ag << 8);
}

inline uint32_t modulate(uint32_t s, const uint32_t m[4]) {
    // Alpha is scaled too, and its new value is the ceiling for the colours. Alpha 200 with
    // multiplier 128 gives 100, so a red of 180 with multiplier 256 is cut from 180 to 100.
    uint32_t a = ((s >> 24) * m[3]) >> 8;
    uint32_t r = (((s >> 16) & 0xFF) * m[0]) >> 8;
    uint32_t g = (((s >> 8) & 0xFF) * m[1]) >> 8;
    uint32_t b = ((s & 0xFF) * m[2]) >> 8;
    // Keep the colour within the alpha (premultiplied) whatever the multipliers.
    r = std::min(r, a);
    g = std::min(g, a);
    b = std::min(b, a);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The x range [lo, hi) of destination pixels whose sample coordinate a * (x + 0.5) + c lies
// strictly inside (min, max); whole pixels, one more on each side.
void spanFor(double a, double c, double min, double max, int& lo, int& hi) {
    // The coordinate hardly changes along the row, so dividing by a is no use: either the whole
    // range stays or none of it does.
    if (std::fabs(a) < 1e-12) {
        if (!(c > min && c < max)) hi = lo;  // empty
        return;
    }
    double x0 = (min - c) / a - 0.5, x1 = (max - c) / a - 0.5;
    // A negative a runs through the source backwards, so the two bounds come out in reverse order.
    if (x0 > x1) std::swap(x0, x1);
    // With a = 2, c = -3, min = -1 and max = 4 the bounds are 0.5 and 3, giving [0, 4), although
    // only x = 1 and 2 lie strictly inside. The spare pixels absorb rounding and cost little, as
    // their taps read as transparent.
    double flo = std::floor(x0), fhi = std::ceil(x1) + 1.0;
    // The range is only ever narrowed, so it cannot leave the caller's box. The limits keep the
    // conversion to int defined when a small a makes the quotient huge.
    if (flo > lo) lo = static_cast<int>(std::min(flo, 1e9));
    if (fhi < hi) hi = static_cast<int>(std::max(fhi, -1e9));
}

#if defined(__SSE2__)
// The same sampling and blending four channels at a time.
struct Simd {
    __m128i zero = _mm_setzero_si128();
    __m128i mul;  // 16-bit multipliers, alpha red green blue order of the pixel bytes
    explicit Simd(const uint32_t m[4]) {
        // Lanes run blue, green, red, alpha from the low end, as the bytes of a little-endian ARGB
        // word unpack, while m arrives as red, green, blue, alpha.
        mul = _mm_setr_epi16(static_cast<short>(m[2]), static_cast<short>(m[1]), static_cast<short>(m[0]),
                             static_cast<short>(m[3]), 0, 0, 0, 0);
    }
    // Bilinear of [p00 p10] over [p01 p11], as 16-bit channels in the low half.
    __m128i sample(__m128i top, __m128i bottom, uint32_t wu, uint32_t wv) const {
        __m128i t = _mm_unpacklo_epi8(top, zero), b = _mm_unpacklo_epi8(bottom, zero);
        // Rows are mixed first, then columns. The sums reach 65280, beyond a signed 16-bit value,
        // so the shift has to be the logical one.
        __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<short>(256 - wv))),
                                                 _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(wv)))),
                                   8);
        short iu = static_cast<short>(256 - wu), u = static_cast<short>(wu);
        __m128i h = _mm_mullo_epi16(v, _mm_setr_epi16(iu, iu, iu, iu, u, u, u, u));
        // Folds the right column onto the left. The high half keeps leftovers, which do no harm
        // because the single-pixel blends return only the low four bytes.
        return _mm_srli_epi16(_mm_add_epi16(h, _mm_srli_si128(h, 8)), 8);
    }
    __m128i modulate(__m128i s) const {
        s = _mm_srli_epi16(_mm_mullo_epi16(s, mul), 8);
        // Colour no higher than alpha.
        __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
        // The comparison is signed, which is fine here since both sides are at most 255 after the
        // shift.
        __m128i over = _mm_cmpgt_epi16(s, a);
        return _mm_or_si128(_mm_andnot_si128(over, s), _mm_and_si128(over, a));
    }
    uint32_t over(__m128i s, uint32_t dst) const {
        __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), zero);
        __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)));
        // The same rounded division by 255 as in mulPair; the largest sum, 65407, still fits an
        // unsigned lane.
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, ia), _mm_set1_epi16(128));
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(s, t), zero)));
    }
    // Two neighbouring destination pixels at once: A in the low half, B in the high half.
    __m128i samplePair(const uint8_t* a, const uint8_t* b, size_t stride, uint32_t wuA, uint32_t wvA, uint32_t wuB,
                       uint32_t wvB) const {
        // Each load takes eight bytes, a tap and its right neighbour, from this row and the one
        // below. The caller must therefore have checked all four taps of both pixels.
        __m128i tA = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), zero);
        __m128i bA = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + stride)), zero);
        __m128i tB = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)), zero);
        __m128i bB = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + stride)), zero);
        __m128i vA = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(tA, _mm_set1_epi16(static_cast<short>(256 - wvA))),
                                                  _mm_mullo_epi16(bA, _mm_set1_epi16(static_cast<short>(wvA)))),
                                    8);
        __m128i vB = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(tB, _mm_set1_epi16(static_cast<short>(256 - wvB))),
                                                  _mm_mullo_epi16(bB, _mm_set1_epi16(static_cast<short>(wvB)))),
                                    8);
        short iuA = static_cast<short>(256 - wuA), uA = static_cast<short>(wuA);
        short iuB = static_cast<short>(256 - wuB), uB = static_cast<short>(wuB);
        __m128i hA = _mm_mullo_epi16(vA, _mm_setr_epi16(iuA, iuA, iuA, iuA, uA, uA, uA, uA));
        __m128i hB = _mm_mullo_epi16(vB, _mm_setr_epi16(iuB, iuB, iuB, iuB, uB, uB, uB, uB));
        // Regroups the products into the left columns of A and B and the right columns of A and B,
        // so one addition finishes both pixels.
        return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(hA, hB), _mm_unpackhi_epi64(hA, hB)), 8);
    }
    __m128i modulatePair(__m128i s) const {
        // The constructor leaves the upper four multipliers zero, so the low half is doubled to
        // cover pixel B.
        s = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_unpacklo_epi64(mul, mul)), 8);
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i over = _mm_cmpgt_epi16(s, a);
        return _mm_or_si128(_mm_andnot_si128(over, s), _mm_and_si128(over, a));
    }
    void overPair(__m128i s, uint32_t* dst) const {
        __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst)), zero);
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), _mm_set1_epi16(128));
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        // Reads and writes two destination pixels, so dst + 1 must be inside the row's range as
        // well.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(_mm_add_epi16(s, t), zero));
    }
    void addPair(__m128i s, uint32_t* dst) const {
        __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_adds_epu8(_mm_packus_epi16(s, zero), d));
    }
    uint32_t add(__m128i s, uint32_t dst) const {
        return static_cast<uint32_t>(
            _mm_cvtsi128_si32(_mm_adds_epu8(_mm_packus_epi16(s, zero), _mm_cvtsi32_si128(static_cast<int>(dst)))));
    }
};
#endif

template <Mode kMode, bool kPlain>
void drawRows(const Pixels& src, int sx0, int sy0, int sx1, int sy1, const Inverse& m, const Pixels& dst, int bx0,
              int by0, int bx1, int by1, const uint32_t mul[4]) {
    const auto* srcBytes = reinterpret_cast<const uint8_t*>(src.data);
    auto* dstBytes = reinterpret_cast<uint8_t*>(dst.data);
    const size_t stride = static_cast<size_t>(src.stride);
    // Bounds are those of the rectangle, not of the picture, so neighbouring pixels of the same
    // picture never bleed into the edges. Source coordinates index src.data directly; src.x0 and
    // src.y0 are not applied.
    auto tap = [&](int x, int y) -> uint32_t {
        if (x < sx0 || x >= sx1 || y < sy0 || y >= sy1) return 0;
        return reinterpret_cast<const uint32_t*>(srcBytes + static_cast<size_t>(y) * stride)[x];
    };
#if defined(__SSE2__)
    const Simd simd(mul);
#endif
    // Steps in 16.16 fixed point: 0.5 becomes 32768. Rounding costs at most half a unit per pixel,
    // under 0.01 of a source pixel after 1000 steps.
    const int32_t dU = static_cast<int32_t>(std::lround(m.xx * 65536.0));
    const int32_t dV = static_cast<int32_t>(std::lround(m.yx * 65536.0));

    for (int y = by0; y < by1; ++y) {
        double py = y + 0.5;
        // Bilinear coordinates (sample minus half a pixel) along the row: a * (x + 0.5) + c.
        double cu = m.xy * py + m.x0 - 0.5, cv = m.yy * py + m.y0 - 0.5;
        int lo = bx0, hi = bx1;
        // A sample at u reads columns floor(u) and floor(u) + 1, so it touches the rectangle only
        // for u between sx0 - 1 and sx1. The second call narrows the same range by v.
        spanFor(m.xx, cu, sx0 - 1.0, static_cast<double>(sx1), lo, hi);
        spanFor(m.yx, cv, sy0 - 1.0, static_cast<double>(sy1), lo, hi);
        if (lo >= hi) continue;
        double px = lo + 0.5;
        // Each row starts afresh from the doubles, so the rounding of the steps does not build up
        // from row to row.
        int32_t U = static_cast<int32_t>(std::lround((m.xx * px + cu) * 65536.0));
        int32_t V = static_cast<int32_t>(std::lround((m.yx * px + cv) * 65536.0));
        // Pixel x of the destination is row[x - dst.x0].
        auto* row = reinterpret_cast<uint32_t*>(dstBytes + static_cast<ptrdiff_t>(y - dst.y0) * dst.stride);
        const int ox = dst.x0;
        for (int x = lo; x < hi; ++x, U += dU, V += dV) {
            // The shift rounds down, also below zero. For u = -0.25, U is -16384, giving iu = -1
            // and wu = 192: the tap at column 0 gets three quarters of the weight.
            int iu = U >> 16, iv = V >> 16;
            uint32_t wu = (static_cast<uint32_t>(U) >> 8) & 0xFF, wv = (static_cast<uint32_t>(V) >> 8) & 0xFF;
#if defined(__SSE2__)
            if (x + 1 < hi) {
                int32_t U2 = U + dU, V2 = V + dV;
                int iu2 = U2 >> 16, iv2 = V2 >> 16;
                if (iu >= sx0 && iu + 1 < sx1 && iv >= sy0 && iv + 1 < sy1 && iu2 >= sx0 && iu2 + 1 < sx1 &&
                    iv2 >= sy0 && iv2 + 1 < sy1) {
                    __m128i sv = simd.samplePair(
                        srcBytes + static_cast<size_t>(iv) * stride + static_cast<size_t>(iu) * 4u,
                        srcBytes + static_cast<size_t>(iv2) * stride + static_cast<size_t>(iu2) * 4u, stride, wu, wv,
                        (static_cast<uint32_t>(U2) >> 8) & 0xFF, (static_cast<uint32_t>(V2) >> 8) & 0xFF);
                    if (!kPlain) sv = simd.modulatePair(sv);
                    if (kMode == Mode::Over)
                        simd.overPair(sv, row + (x - ox));
                    else
                        simd.addPair(sv, row + (x - ox));
                    // The loop header adds one more step after the continue, so only the second
                    // pixel's step is taken here.
                    ++x;
                    U = U2;
                    V = V2;
                    continue;
                }
            }
            __m128i top, bottom;
            if (iu >= sx0 && iu + 1 < sx1 && iv >= sy0 && iv + 1 < sy1) {
                const uint8_t* r0 = srcBytes + static_cast<size_t>(iv) * stride + static_cast<size_t>(iu) * 4u;
                top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0));
                bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + stride));
            } else {
                // Edge pixels, some taps outside: the plain code (the same arithmetic).
                uint32_t p00 = tap(iu, iv), p10 = tap(iu + 1, iv), p01 = tap(iu, iv + 1), p11 = tap(iu + 1, iv + 1);
                // A zero sample leaves the destination as it is in both modes, so blending can be
                // skipped.
                if ((p00 | p10 | p01 | p11) == 0) continue;
                uint32_t sc = lerp(lerp(p00, p10, wu), lerp(p01, p11, wu), wv);
                if (!kPlain) sc = modulate(sc, mul);
                row[x - ox] = kMode == Mode::Over ? over(sc, row[x - ox]) : addSat(sc, row[x - ox]);
                continue;
            }
            // The loads clear the upper eight bytes, so all sixteen compare equal only when the
            // four taps are zero.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(top, bottom), simd.zero)) == 0xFFFF) continue;
            __m128i sv = simd.sample(top, bottom, wu, wv);
            if (!kPlain) sv = simd.modulate(sv);
            row[x - ox] = kMode == Mode::Over ? simd.over(sv, row[x - ox]) : simd.add(sv, row[x - ox]);
#else
            uint32_t p00, p10, p01, p11;
            if (iu >= sx0 && iu + 1 < sx1 && iv >= sy0 && iv + 1 < sy1) {
                const auto* r0 = reinterpret_cast<const uint32_t*>(srcBytes + static_cast<size_t>(iv) * stride);
                const auto* r1 = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(r0) + stride);
                p00 = r0[iu];
                p10 = r0[iu + 1];
                p01 = r1[iu];
                p11 = r1[iu + 1];
            } else {
                p00 = tap(iu, iv);
                p10 = tap(iu + 1, iv);
                p01 = tap(iu, iv + 1);
                p11 = tap(iu + 1, iv + 1);
            }
            if ((p00 | p10 | p01 | p11) == 0) continue;  // transparent corners of round pictures
            uint32_t s = lerp(lerp(p00, p10, wu), lerp(p01, p11, wu), wv);
            if (!kPlain) s = modulate(s, mul);
            if (kMode == Mode::Over)
                row[x - ox] = over(s, row[x - ox]);
            else
                row[x - ox] = addSat(s, row[x - ox]);
#endif
        }
    }
}

}  // namespace

void drawAffine(const Pixels& src, int sx0, int sy0, int sx1, int sy1, const Inverse& m, const Pixels& dst, int bx0,
                int by0, int bx1, int by1, Mode mode, const uint32_t mul[4]) {
    if (sx1 <= sx0 || sy1 <= sy0) return;
    // A multiplier of 256 gives c * 256 >> 8 = c, so leaving out the modulate step changes no
    // pixel.
    bool plain = mul[0] >= 256 && mul[1] >= 256 && mul[2] >= 256 && mul[3] >= 256;
    if (mode == Mode::Over) {
        if (plain)
            drawRows<Mode::Over, true>(src, sx0, sy0, sx1, sy1, m, dst, bx0, by0, bx1, by1, mul);
        else
            drawRows<Mode::Over, false>(src, sx0, sy0, sx1, sy1, m, dst, bx0, by0, bx1, by1, mul);
    } else {
        if (plain)
            drawRows<Mode::Add, true>(src, sx0, sy0, sx1, sy1, m, dst, bx0, by0, bx1, by1, mul);
        else
            drawRows<Mode::Add, false>(src, sx0, sy0, sx1, sy1, m, dst, bx0, by0, bx1, by1, mul);
    }
}

}  // namespace eng::blit
