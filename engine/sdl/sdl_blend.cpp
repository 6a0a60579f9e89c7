#include "engine/sdl/sdl_blend.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FOURTEEN_X86 1
#endif

namespace fourteen::sdl {

#ifdef FOURTEEN_X86

namespace {
__attribute__((target("avx2"), always_inline)) inline __m256i At(const Uint32* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Eight premultiplied pixels over eight of the target.
__attribute__((target("avx2"), always_inline)) inline __m256i Over8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256(), all = _mm256_set1_epi32(255), half = _mm256_set1_epi16(128);
    // Within each half: the four inverse alphas as 16 bits, then each spread over its pixel.
    const __m256i inv16 = _mm256_packs_epi32(_mm256_sub_epi32(all, _mm256_srli_epi32(s, 24)), zero);
    const __m256i inv = _mm256_unpacklo_epi16(inv16, inv16);
    __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi32(inv, inv));
    __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi32(inv, inv));
    // ÷ 255 of the 16-bit products, rounded: (v + 128 + ((v + 128) >> 8)) >> 8.
    lo = _mm256_add_epi16(lo, half);
    hi = _mm256_add_epi16(hi, half);
    lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
    hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
    return _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi));
}
}  // namespace

__attribute__((target("avx2"))) int BlendRowAvx2(const Uint32* src, Uint32* dst, int count, int x) {
    const __m256i zero = _mm256_setzero_si256(), all = _mm256_set1_epi32(255);
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        const __m256i a = _mm256_srli_epi32(s, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;  // eight clear pixels
        auto* out = reinterpret_cast<__m256i*>(dst + x);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, all)) == -1) {  // eight solid ones
            _mm256_storeu_si256(out, s);
            continue;
        }
        _mm256_storeu_si256(out, Over8(s, _mm256_loadu_si256(out)));
    }
    return x;
}

// One colour over the row: its inverse alpha and its pixels are made once, outside the loop.
__attribute__((target("avx2"))) int BlendSolidAvx2(Uint32 src, Uint32* dst, int count, int x) {
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128);
    const __m256i s = _mm256_set1_epi32(static_cast<int>(src));
    const __m256i inv = _mm256_set1_epi16(static_cast<short>(255 - (src >> 24)));
    for (; x + 8 <= count; x += 8) {
        auto* out = reinterpret_cast<__m256i*>(dst + x);
        const __m256i d = _mm256_loadu_si256(out);
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inv), half);
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inv), half);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        _mm256_storeu_si256(out, _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi)));
    }
    return x;
}

namespace {

// A translucent stretch blended eight at a time, and when its length is no multiple of eight its
// last eight pixels blended from the target as it was before, so that they may overlap the ones
// before them: one loop with nothing called, as the rows of a picture have dozens of short
// stretches (most of them whole blocks of eight). Shorter than eight: one by one.
__attribute__((target("avx2"), always_inline)) inline void OverStretchAvx2(const Uint32* src, Uint32* dst,
                                                                           int n) {
    if (n < 8) return BlendRowScalar(src, dst, n, 0);
    if (n % 8 == 0) {
        for (int x = 0; x < n; x += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), Over8(At(src + x), At(dst + x)));
        return;
    }
    const __m256i last = Over8(At(src + n - 8), At(dst + n - 8));
    for (int x = 0; x + 8 <= n; x += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), Over8(At(src + x), At(dst + x)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + n - 8), last);
}

// A solid stretch copied the same way.
__attribute__((target("avx2"), always_inline)) inline void CopyStretchAvx2(const Uint32* src, Uint32* dst,
                                                                           int n) {
    if (n < 8) {
        for (int x = 0; x < n; ++x) dst[x] = src[x];
        return;
    }
    for (int x = 0; x + 8 <= n; x += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x)));
    if (n % 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + n - 8),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + n - 8)));
}
}  // namespace

int BlendRowSse2(const Uint32* src, Uint32* dst, int count, int x) {
    const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi32(255), half = _mm_set1_epi16(128);
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i a = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;  // four clear pixels
        auto* out = reinterpret_cast<__m128i*>(dst + x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, all)) == 0xffff) {  // four solid ones
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i inv16 = _mm_packs_epi32(_mm_sub_epi32(all, a), zero);  // 4 × 16 bits
        const __m128i inv = _mm_unpacklo_epi16(inv16, inv16);                // each twice
        __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(inv, inv));
        __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(inv, inv));
        lo = _mm_add_epi16(lo, half);
        hi = _mm_add_epi16(hi, half);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);  // ÷ 255, rounded
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(out, _mm_adds_epu8(s, _mm_packus_epi16(lo, hi)));
    }
    return x;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
int BlendRowAvx2(const Uint32*, Uint32*, int, int x) { return x; }
int BlendRowSse2(const Uint32*, Uint32*, int, int x) { return x; }
int BlendSolidAvx2(Uint32, Uint32*, int, int x) { return x; }
bool HasAvx2() { return false; }
#endif

void BlendRowScalar(const Uint32* src, Uint32* dst, int count, int x) {
    for (; x < count; ++x) {
        const Uint32 s = src[x], inv = 255 - (s >> 24), d = dst[x];
        // Alpha 0 leaves the target alone, which equals the full formula only because a
        // premultiplied clear pixel has zero colour too.
        if (inv == 255) continue;
        Uint32 o = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // Target 200 under alpha 128: 200 × 127 + 128 = 25528, plus 99 is 25627, and >> 8
            // gives 100, the rounded value of 99.6.
            Uint32 v = ((d >> shift) & 255) * inv + 128;
            v = (v + (v >> 8)) >> 8;
            o |= std::min<Uint32>(255, ((s >> shift) & 255) + v) << shift;
        }
        dst[x] = o;
    }
}

void BlendRow(const Uint32* src, Uint32* dst, int count) {
    // With AVX2 a row of 15 splits into pixels 0 to 7 here, 8 to 11 in the SSE2 pass and 12 to 14
    // in the scalar one.
    int x = HasAvx2() ? BlendRowAvx2(src, dst, count, 0) : 0;
    x = BlendRowSse2(src, dst, count, x);
    BlendRowScalar(src, dst, count, x);
}

void BlendRowSolid(Uint32 src, Uint32* dst, int count) {
    const int x = HasAvx2() ? BlendSolidAvx2(src, dst, count, 0) : 0;
    if (x == count) return;
    // What is left (or the whole row without AVX2) goes through the row blend, eight at a time.
    Uint32 row[8];
    std::fill_n(row, 8, src);
    for (int at = x; at < count; at += 8) BlendRow(row, dst + at, std::min(8, count - at));
}

PixelRuns::PixelRuns(const Uint32* pixels, int pitchPixels, int w, int h) {
    rows_.reserve(static_cast<std::size_t>(h) + 1);
    for (int y = 0; y < h; ++y) {
        const auto first = static_cast<std::uint32_t>(runs_.size());
        rows_.push_back(first);
        const Uint32* row = pixels + static_cast<std::ptrdiff_t>(y) * pitchPixels;
        // By blocks of eight, as the widest blend takes them: a block is clear or solid when all its
        // pixels are, else blended whole (blending a clear or solid pixel gives the right pixel too),
        // so that a translucent edge of a pixel or two is not left to the one-by-one loop.
        auto block = [&](int x) {
            bool clear = true, solid = true;
            for (int i = x; i < std::min(w, x + 8); ++i) {
                const Uint32 a = row[i] >> 24;
                clear = clear && a == 0;
                solid = solid && a == 255;
            }
            return clear ? 0 : solid ? 1 : 2;
        };
        for (int x = 0; x < w; x += 8) {
            const int k = block(x);
            if (k == 0) continue;
            const auto n = static_cast<std::uint16_t>(std::min(w, x + 8) - x);
            Run* last = runs_.size() > first ? &runs_.back() : nullptr;
            if (last && last->solid == (k == 1) && last->x + last->n == x)
                last->n = static_cast<std::uint16_t>(last->n + n);
            else
                runs_.push_back({static_cast<std::uint16_t>(x), n, k == 1});
        }
    }
    rows_.push_back(static_cast<std::uint32_t>(runs_.size()));
    runs_.shrink_to_fit();
    FindSolid(pixels, pitchPixels, w, h);
}

void PixelRuns::FindSolid(const Uint32* pixels, int pitchPixels, int w, int h) {
    solid_.assign(2 * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const Uint32* row = pixels + static_cast<std::ptrdiff_t>(y) * pitchPixels;
        int best = 0;
        for (int x = 0; x < w;) {
            if (row[x] >> 24 != 255) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < w && row[x] >> 24 == 255) ++x;
            if (x - from > best) {
                best = x - from;
                solid_[2 * y] = static_cast<std::uint16_t>(from);
                solid_[2 * y + 1] = static_cast<std::uint16_t>(x);
            }
        }
        solidPixels_ += best;
    }
    // The largest rectangle within the stretches: from each row down while they overlap, given up
    // as soon as the rows left could not hold a larger one.
    long most = 0;
    for (int y0 = 0; y0 < h; ++y0) {
        int a = solid_[2 * y0], b = solid_[2 * y0 + 1];
        for (int y1 = y0; y1 < h && b > a && static_cast<long>(b - a) * (h - y0) > most; ++y1) {
            a = std::max<int>(a, solid_[2 * y1]);
            b = std::min<int>(b, solid_[2 * y1 + 1]);
            const long area = static_cast<long>(b - a) * (y1 - y0 + 1);
            if (b > a && area > most) {
                most = area;
                core_ = {a, y0, b - a, y1 - y0 + 1};
            }
        }
    }
}

namespace {
// The parts of the stretch from..to outside skipFrom..skipTo, each given to f.
template <class F>
inline void Outside(int from, int to, int skipFrom, int skipTo, F f) {
    if (skipFrom >= skipTo || skipTo <= from || skipFrom >= to) return f(from, to);
    if (from < skipFrom) f(from, skipFrom);
    if (skipTo < to) f(skipTo, to);
}
}  // namespace

#ifdef FOURTEEN_X86
__attribute__((target("avx2"))) void PixelRuns::DrawAvx2(const Uint32* row, int y, int x0, int n, Uint32* dst,
                                                         int skipFrom, int skipTo) const {
    const int x1 = x0 + n;
    for (std::uint32_t i = rows_[y]; i < rows_[y + 1]; ++i) {
        const Run& r = runs_[i];
        if (r.x >= x1) break;
        const int from = std::max<int>(r.x, x0), to = std::min<int>(r.x + r.n, x1);
        if (from >= to) continue;
        // Written out rather than through Outside: a lambda would not take this function's target.
        const bool whole = skipFrom >= skipTo || skipTo <= from || skipFrom >= to;
        const int a0 = from, a1 = whole ? to : std::max(from, std::min(to, skipFrom));
        const int b0 = whole ? to : std::min(to, std::max(from, skipTo)), b1 = to;
        if (r.solid) {
            if (a1 > a0) CopyStretchAvx2(row + a0, dst + (a0 - x0), a1 - a0);
            if (b1 > b0) CopyStretchAvx2(row + b0, dst + (b0 - x0), b1 - b0);
        } else {
            if (a1 > a0) OverStretchAvx2(row + a0, dst + (a0 - x0), a1 - a0);
            if (b1 > b0) OverStretchAvx2(row + b0, dst + (b0 - x0), b1 - b0);
        }
    }
}

// The row loop here too, so that a row costs no call of its own.
__attribute__((target("avx2"))) void PixelRuns::DrawAreaAvx2(const Uint32* pixels, int pitchPixels, int x0,
                                                             int y0, int w, int h, Uint32* dst,
                                                             int dstPitchPixels, int tx, int ty,
                                                             const Hidden& hidden) const {
    const int dx = tx - x0;  // the target's x of the picture's x
    for (int y = 0; y < h; ++y, dst += dstPitchPixels) {
        const auto [from, to] = hidden.On(ty + y);
        DrawAvx2(pixels + static_cast<std::ptrdiff_t>(y0 + y) * pitchPixels, y0 + y, x0, w, dst, from - dx,
                 to - dx);
    }
}
#else
void PixelRuns::DrawAvx2(const Uint32* row, int y, int x0, int n, Uint32* dst, int skipFrom,
                         int skipTo) const {
    Draw(row, y, x0, n, dst, skipFrom, skipTo);
}
void PixelRuns::DrawAreaAvx2(const Uint32*, int, int, int, int, int, Uint32*, int, int, int,
                             const Hidden&) const {}
#endif

void PixelRuns::DrawArea(const Uint32* pixels, int pitchPixels, int x0, int y0, int w, int h, Uint32* dst,
                         int dstPitchPixels, int tx, int ty, const Hidden& hidden) const {
    if (HasAvx2())
        return DrawAreaAvx2(pixels, pitchPixels, x0, y0, w, h, dst, dstPitchPixels, tx, ty, hidden);
    const int dx = tx - x0;
    for (int y = 0; y < h; ++y, dst += dstPitchPixels) {
        const auto [from, to] = hidden.On(ty + y);
        Draw(pixels + static_cast<std::ptrdiff_t>(y0 + y) * pitchPixels, y0 + y, x0, w, dst, from - dx,
             to - dx);
    }
}

void PixelRuns::Draw(const Uint32* row, int y, int x0, int n, Uint32* dst, int skipFrom, int skipTo) const {
    const int x1 = x0 + n;
    for (std::uint32_t i = rows_[y]; i < rows_[y + 1]; ++i) {
        const Run& r = runs_[i];
        const int from = std::max<int>(r.x, x0), to = std::min<int>(r.x + r.n, x1);
        if (from >= to) {
            if (r.x >= x1) break;
            continue;
        }
        Outside(from, to, skipFrom, skipTo, [&](int a, int b) {
            if (r.solid)
                std::memcpy(dst + (a - x0), row + a, sizeof(Uint32) * static_cast<std::size_t>(b - a));
            else
                BlendRow(row + a, dst + (a - x0), b - a);
        });
    }
}

}  // namespace fourteen::sdl
