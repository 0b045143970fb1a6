/*
 * Blends, copies and resamples rows of packed RGBA pixels. The public fetch functions settle
 * clamping at the image edges first, then pass the samples that need none to loops reached through
 * a table of function pointers; blend_span does the same for the common blend factors and handles
 * other pairs pixel by pixel. Each loop is a template built as plain C++ and, where SSE2 or SIMDe
 * exists, as a vector version that finishes its last few pixels with the scalar arithmetic, so
 * both must round alike. The table in use is one process-wide pointer, settled at the first
 * kernels() call and changed by use_kernels.
 */
#include "engine/render/raster.h"

#include "engine/render/raster_kernels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
// Both branches define the same switch, so the loops below test only SAGA_SSE2. With neither
// branch taken it is undefined, which #if reads as 0, and only the scalar table is built.
#define SAGA_SSE2 1
#define SAGA_SSE2_NAME "sse2"
#elif defined(SAGA_HAVE_SIMDE)
// Elsewhere (ARM phones) the same SSE2 loops run through SIMDe, which maps them to NEON.
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/sse2.h>
#define SAGA_SSE2 1
#define SAGA_SSE2_NAME "neon"
#endif

namespace engine::raster {

#if defined(SAGA_HAVE_X86_WIDE)
namespace avx2 {
// The extern is needed: a const at namespace scope is otherwise private to its own source file and
// would have to be initialised here.
extern const Kernels kernels;
}
namespace avx512 {
extern const Kernels kernels;
}
#endif

namespace {

// The source and destination terms are template parameters, so each combination becomes its own
// loop with no test per pixel.
enum class SrcOp { zero, one, alpha };
enum class DstOp { zero, one, inv_alpha };

// Channel 0 is red and 3 is alpha, matching pack_rgba and the order of the mod array.
inline std::uint32_t channel(std::uint32_t p, int i) { return (p >> (8 * i)) & 0xff; }

// Blends one pixel and is the reference the vector code has to match. Modulation comes first, so
// the alpha that scales the destination is the modulated one. For example, a source channel of 128
// with alpha 128 over a destination of 255 gives 128 + mul255(255, 127) = 128 + 127 = 255.
template <SrcOp S, DstOp D, bool Mod>
inline std::uint32_t kernel1(std::uint32_t s, std::uint32_t d, const std::uint8_t* mod) {
    std::uint32_t c[4];
    for (int i = 0; i < 4; ++i) c[i] = Mod ? mul255(channel(s, i), mod[i]) : channel(s, i);
    const std::uint32_t sa = c[3];
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t sp = S == SrcOp::one ? c[i] : S == SrcOp::alpha ? mul255(c[i], sa) : 0;
        std::uint32_t dc = channel(d, i);
        std::uint32_t dp = D == DstOp::one ? dc : D == DstOp::inv_alpha ? mul255(dc, 255 - sa) : 0;
        // Each term is at most 255 but their sum can reach 510, so it is clamped before the shift;
        // otherwise the carry would spill into the next channel.
        out |= std::min<std::uint32_t>(255, sp + dp) << (8 * i);
    }
    return out;
}

#if SAGA_SSE2
// (t + (t >> 8)) >> 8 with t = x + 128 equals (t * 257) >> 16 for every 16-bit t.
inline __m128i div255(__m128i x) {
    // The largest product, 255 * 255 + 128 = 65153, still fits an unsigned 16-bit lane. For 200 *
    // 128 = 25600, t is 25728 and (25728 * 257) >> 16 is 100, the same as mul255 gives.
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}
// Copies lane 3 of each 64-bit half, the alpha of that pixel, into all four of its lanes.
inline __m128i alpha_bcast(__m128i x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xff), 0xff); }

// Does the work of kernel1 on two pixels widened to 16 bits a channel. Sums stay at or below 510,
// so the packing step in kernel4 does the clamp to 255.
template <SrcOp S, DstOp D, bool Mod>
inline void half4(__m128i s, __m128i d, __m128i modv, __m128i& out) {
    if (Mod) s = div255(_mm_mullo_epi16(s, modv));
    const __m128i a = alpha_bcast(s);
    __m128i sp = S == SrcOp::one ? s : S == SrcOp::alpha ? div255(_mm_mullo_epi16(s, a)) : _mm_setzero_si128();
    __m128i dp = D == DstOp::one         ? d
                 : D == DstOp::inv_alpha ? div255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)))
                                         : _mm_setzero_si128();
    out = _mm_adds_epu16(sp, dp);
}

template <SrcOp S, DstOp D, bool Mod>
inline __m128i kernel4(__m128i s, __m128i d, __m128i modv) {
    // Without modulation or a source-alpha term the source bytes are used unchanged, so only the
    // destination needs multiplying.
    if constexpr (!Mod && S != SrcOp::alpha && D == DstOp::inv_alpha) {
        // Plain over and erase: scale the destination's even and odd bytes by 255 - alpha in
        // place, without unpacking to 16-bit pixels.
        const __m128i m = _mm_set1_epi32(0x00ff00ff);
        // The shift leaves each pixel's alpha in the low 16-bit lane; the OR below copies it to
        // the high lane, so subtracting from 0x00ff00ff yields 255 - alpha in both.
        __m128i a = _mm_srli_epi32(s, 24);
        const __m128i ia = _mm_sub_epi16(m, _mm_or_si128(a, _mm_slli_epi32(a, 16)));
        const __m128i rb = div255(_mm_mullo_epi16(_mm_and_si128(d, m), ia));
        // Green and alpha are moved down to the low byte of their lanes for the multiply, then
        // shifted back up. Each result is at most 255, so the OR with red and blue cannot overlap.
        const __m128i ag = div255(_mm_mullo_epi16(_mm_srli_epi16(d, 8), ia));
        const __m128i kept = _mm_or_si128(rb, _mm_slli_epi16(ag, 8));
        return S == SrcOp::one ? _mm_adds_epu8(s, kept) : kept;
    }
    const __m128i z = _mm_setzero_si128();
    __m128i lo, hi;
    // The low halves hold pixels 0 and 1, the high halves 2 and 3; packing joins them again in
    // order and saturates each channel at 255.
    half4<S, D, Mod>(_mm_unpacklo_epi8(s, z), _mm_unpacklo_epi8(d, z), modv, lo);
    half4<S, D, Mod>(_mm_unpackhi_epi8(s, z), _mm_unpackhi_epi8(d, z), modv, hi);
    return _mm_packus_epi16(lo, hi);
}
#endif

// Blends n source pixels into dst, using mod only when Mod is set. The block loops leave i at the
// first pixel not yet done, and the scalar loop at the end takes it from there, or takes the whole
// row when Vec is false.
template <SrcOp S, DstOp D, bool Mod, bool Vec>
void span(std::uint32_t* dst, const std::uint32_t* src, int n, const std::uint8_t* mod) {
    int i = 0;
#if SAGA_SSE2
    if constexpr (Vec) {
        // The four multipliers appear twice because half4 works on two pixels at once.
        const __m128i modv = _mm_setr_epi16(mod[0], mod[1], mod[2], mod[3], mod[0], mod[1], mod[2], mod[3]);
        const __m128i amask = _mm_set1_epi32(int(0xff000000u));
        auto load = [](const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        auto store = [](std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
        const __m128i zero = _mm_setzero_si128();
        // Eight pixels a step; whole blocks of nothing or of opaque source are common (sprite
        // margins, solid art) and skip the arithmetic.
        for (; i + 8 <= n; i += 8) {
            const __m128i s0 = load(src + i), s1 = load(src + i + 4);
            // An all-zero source adds nothing and has alpha 0, so with a destination term of one
            // or inverse alpha the pixels keep their value, modulated or not. With a zero
            // destination term the result is 0 and has to be written, so the skip is compiled out.
            if constexpr (D != DstOp::zero) {
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s0, s1), zero)) == 0xffff) continue;
            }
            // At alpha 255 the destination's share is 0 and multiplying by source alpha changes
            // nothing, so the result is the source itself, or 0 for a zero source term. Modulation
            // could lower that alpha, so this shortcut is kept to the unmodulated loops.
            if constexpr (!Mod && D == DstOp::inv_alpha) {
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_and_si128(s0, s1), amask), amask)) == 0xffff) {
                    store(dst + i, S == SrcOp::zero ? zero : s0);
                    store(dst + i + 4, S == SrcOp::zero ? zero : s1);
                    continue;
                }
            }
            store(dst + i, kernel4<S, D, Mod>(s0, load(dst + i), modv));
            store(dst + i + 4, kernel4<S, D, Mod>(s1, load(dst + i + 4), modv));
        }
        for (; i + 4 <= n; i += 4) store(dst + i, kernel4<S, D, Mod>(load(src + i), load(dst + i), modv));
    }
#endif
    for (; i < n; ++i) dst[i] = kernel1<S, D, Mod>(src[i], dst[i], mod);
}

// The AND of four bytes is 255 only if each one is 255. Multiplying by 255 returns the same value
// under mul255, so that case can take the cheaper loop without changing a pixel.
template <SrcOp S, DstOp D, bool Vec>
void span_mod(std::uint32_t* dst, const std::uint32_t* src, int n, const std::uint8_t* m) {
    if ((m[0] & m[1] & m[2] & m[3]) == 255) span<S, D, false, Vec>(dst, src, n, m);
    else span<S, D, true, Vec>(dst, src, n, m);
}

// Together with blend_ops this turns the run-time codes from kernel_ops into template arguments,
// once per span. The default branches stand for kInvAlpha here and kAlpha there, so an unknown
// code would be treated as those.
template <SrcOp S, bool Vec>
void span_dst(std::uint32_t* dst, const std::uint32_t* src, int n, const std::uint8_t* m, int d) {
    switch (d) {
        case kZero: span_mod<S, DstOp::zero, Vec>(dst, src, n, m); break;
        case kOne: span_mod<S, DstOp::one, Vec>(dst, src, n, m); break;
        default: span_mod<S, DstOp::inv_alpha, Vec>(dst, src, n, m); break;
    }
}

template <bool Vec>
void blend_ops(std::uint32_t* dst, const std::uint32_t* src, int n, const std::uint8_t* m, int s, int d) {
    switch (s) {
        case kZero: span_dst<SrcOp::zero, Vec>(dst, src, n, m, d); break;
        case kOne: span_dst<SrcOp::one, Vec>(dst, src, n, m, d); break;
        default: span_dst<SrcOp::alpha, Vec>(dst, src, n, m, d); break;
    }
}

// Mixes a and b with weight w out of 256, two channels per multiplication. A channel's sum is at
// most 255 * 256 + 128 = 65408, so it never carries into its neighbour 16 bits higher. For 100 and
// 200 with w = 64: 100 * 192 + 200 * 64 + 128 = 32128, and >> 8 gives 125. With w = 0 the result
// is exactly a.
inline std::uint32_t lerp_px(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    std::uint32_t rb = (((a & 0xff00ff) * (256 - w) + (b & 0xff00ff) * w + 0x800080) >> 8) & 0xff00ff;
    // Green and alpha are already wanted in the upper byte of each 16-bit half, so the result is
    // masked there instead of being shifted down and back.
    std::uint32_t ag = (((a >> 8) & 0xff00ff) * (256 - w) + ((b >> 8) & 0xff00ff) * w + 0x800080) & 0xff00ff00;
    return rb | ag;
}

// Declared ahead because unit_row_ops passes its wx == 0 case to it.
template <bool Vec>
void vertical_ops(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int m, unsigned wy);

// Samples a row at one texel per pixel with the same fractional offset throughout. With wx set it
// reads n + 1 texels from a, and from b too if wy is set, so the caller must keep that extra
// column inside the image. With wy at 0, b is never read.
template <bool Vec>
void unit_row_ops(std::uint32_t* out, int n, const std::uint32_t* a, const std::uint32_t* b, unsigned wx, unsigned wy) {
    if (wx == 0) {
        // Whole-texel columns: only rows mix.
        if (wy) vertical_ops<Vec>(out, a, b, n, wy);
        else copy_span(out, a, n);
        return;
    }
    int i = 0;
#if SAGA_SSE2
    if constexpr (Vec) {
        const __m128i z = _mm_setzero_si128();
        // The weights of a pair add up to 256, so a lane reaches at most 65408. That is valid only
        // as an unsigned value, which is why the mixes use a logical right shift.
        const __m128i wr = _mm_set1_epi16(short(wx)), wl = _mm_set1_epi16(short(256 - wx));
        const __m128i wd = _mm_set1_epi16(short(wy)), wu = _mm_set1_epi16(short(256 - wy));
        const __m128i half = _mm_set1_epi16(128);
        auto hlerp = [&](__m128i p, __m128i q, __m128i wp, __m128i wq) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, wp), _mm_mullo_epi16(q, wq)), half), 8);
        };
        auto load = [](const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        auto store = [](std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
        auto is_zero = [z](__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi32(v, z)) == 0xffff; };
        for (; i + 4 <= n; i += 4) {
            const __m128i p = load(a + i), q = load(a + i + 1);
            // Zeros stand in for the lower row when it has no weight, which avoids reading b and
            // lets the emptiness test below cover both cases.
            const __m128i r = wy ? load(b + i) : z, s = wy ? load(b + i + 1) : z;
            if (is_zero(_mm_or_si128(_mm_or_si128(p, q), _mm_or_si128(r, s)))) {
                store(out + i, z);
                continue;
            }
            __m128i lo = hlerp(_mm_unpacklo_epi8(p, z), _mm_unpacklo_epi8(q, z), wl, wr);
            __m128i hi = hlerp(_mm_unpackhi_epi8(p, z), _mm_unpackhi_epi8(q, z), wl, wr);
            if (wy) {
                __m128i lo2 = hlerp(_mm_unpacklo_epi8(r, z), _mm_unpacklo_epi8(s, z), wl, wr);
                __m128i hi2 = hlerp(_mm_unpackhi_epi8(r, z), _mm_unpackhi_epi8(s, z), wl, wr);
                // The horizontal results are already rounded to 8 bits before the rows are mixed,
                // just as in the nested lerp_px calls of the scalar tail. Keeping more precision
                // here would make pixels depend on whether they fell in a block or in the tail.
                lo = hlerp(lo, lo2, wu, wd);
                hi = hlerp(hi, hi2, wu, wd);
            }
            store(out + i, _mm_packus_epi16(lo, hi));
        }
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t top = lerp_px(a[i], a[i + 1], wx);
        out[i] = wy ? lerp_px(top, lerp_px(b[i], b[i + 1], wx), wy) : top;
    }
}

// Mixes two rows texel by texel, wy / 256 of b and the rest of a. It reads exactly m texels from
// each row, with no neighbour to the right.
template <bool Vec>
void vertical_ops(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int m, unsigned wy) {
    int x = 0;
#if SAGA_SSE2
    if constexpr (Vec) {
        const __m128i z = _mm_setzero_si128();
        const __m128i wd = _mm_set1_epi16(short(wy)), wu = _mm_set1_epi16(short(256 - wy));
        const __m128i half = _mm_set1_epi16(128);
        auto vlerp = [&](__m128i p, __m128i q) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, wu), _mm_mullo_epi16(q, wd)), half), 8);
        };
        for (; x + 4 <= m; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
            const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
            const __m128i lo = vlerp(_mm_unpacklo_epi8(p, z), _mm_unpacklo_epi8(q, z));
            const __m128i hi = vlerp(_mm_unpackhi_epi8(p, z), _mm_unpackhi_epi8(q, z));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
        }
    }
#endif
    for (; x < m; ++x) out[x] = lerp_px(a[x], b[x], wy);
}

// Mixes col[left[i]] with col[right[i]] by weight[i]. The indices are used unchecked and count
// from the start of col, as ScaledRowPlan::prepare lays them out.
template <bool Vec>
void gather_ops(std::uint32_t* out, int n, const std::uint32_t* col, const std::int32_t* left, const std::int32_t* right,
                const std::uint8_t* weight) {
    int i = 0;
#if SAGA_SSE2
    if constexpr (Vec) {
        const __m128i z = _mm_setzero_si128(), half = _mm_set1_epi16(128), full = _mm_set1_epi16(256);
        for (; i + 4 <= n; i += 4) {
            const __m128i l = _mm_setr_epi32(int(col[left[i]]), int(col[left[i + 1]]), int(col[left[i + 2]]),
                                             int(col[left[i + 3]]));
            const __m128i r = _mm_setr_epi32(int(col[right[i]]), int(col[right[i + 1]]), int(col[right[i + 2]]),
                                             int(col[right[i + 3]]));
            const __m128i w4 = _mm_setr_epi32(weight[i], weight[i + 1], weight[i + 2], weight[i + 3]);
            // Each pixel's weight in its four 16-bit channels.
            const __m128i w16 = _mm_or_si128(w4, _mm_slli_epi32(w4, 16));
            // The shuffles double each weight across its pixel: 0x50 spreads those of pixels 0 and
            // 1 for the low half, 0xfa those of pixels 2 and 3 for the high half.
            const __m128i wlo = _mm_shuffle_epi32(w16, 0x50), whi = _mm_shuffle_epi32(w16, 0xfa);
            auto mix = [&](__m128i p, __m128i q, __m128i w) {
                return _mm_srli_epi16(
                    _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, _mm_sub_epi16(full, w)), _mm_mullo_epi16(q, w)), half), 8);
            };
            const __m128i lo = mix(_mm_unpacklo_epi8(l, z), _mm_unpacklo_epi8(r, z), wlo);
            const __m128i hi = mix(_mm_unpackhi_epi8(l, z), _mm_unpackhi_epi8(r, z), whi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
        }
    }
#endif
    for (; i < n; ++i) out[i] = lerp_px(col[left[i]], col[right[i]], weight[i]);
}

// Samples along a line through the image, with s and t in 16.16 fixed point and stride in pixels.
// Nothing is clamped: each sample reads its texel, the one to the right and the two below, so all
// four must lie inside, which fetch_bilinear makes sure of.
template <bool Vec>
void bilinear_ops(std::uint32_t* out, int n, const std::uint32_t* img, int stride, std::int32_t s, std::int32_t t,
                  std::int32_t ds, std::int32_t dt) {
    int i = 0;
    // The row is widened to ptrdiff_t before the multiplication so that row times stride is not
    // limited to the range of int.
    auto at = [img, stride](std::int32_t ss, std::int32_t tt) {
        return img + std::ptrdiff_t(tt >> 16) * stride + (ss >> 16);
    };
#if SAGA_SSE2
    if constexpr (Vec) {
        const __m128i z = _mm_setzero_si128(), half = _mm_set1_epi16(128), full = _mm_set1_epi16(256);
        const __m128i low8 = _mm_set1_epi32(0xff);
        // The vectors carry the same four positions as the scalar s and t. The scalars give the
        // texel addresses and the vectors the weights, so both must advance by four steps
        // together.
        __m128i sv = _mm_setr_epi32(s, s + ds, s + 2 * ds, s + 3 * ds), tv = _mm_setr_epi32(t, t + dt, t + 2 * dt, t + 3 * dt);
        const __m128i sstep = _mm_set1_epi32(4 * ds), tstep = _mm_set1_epi32(4 * dt);
        auto load2 = [](const std::uint32_t* p, const std::uint32_t* q) {
            return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)));
        };
        // With x holding the texel pairs of samples 0 and 1 and y those of 2 and 3, evens picks
        // the four left texels and odds the four right ones. The float casts only relabel the
        // bits; no value is converted.
        auto evens = [](__m128i x, __m128i y) {
            return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(x), _mm_castsi128_ps(y), _MM_SHUFFLE(2, 0, 2, 0)));
        };
        auto odds = [](__m128i x, __m128i y) {
            return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(x), _mm_castsi128_ps(y), _MM_SHUFFLE(3, 1, 3, 1)));
        };
        auto mix = [&](__m128i p, __m128i q, __m128i w) {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, _mm_sub_epi16(full, w)), _mm_mullo_epi16(q, w)), half), 8);
        };
        for (; i + 4 <= n; i += 4, s += 4 * ds, t += 4 * dt) {
            const std::uint32_t* p0 = at(s, t);
            const std::uint32_t* p1 = at(s + ds, t + dt);
            const std::uint32_t* p2 = at(s + 2 * ds, t + 2 * dt);
            const std::uint32_t* p3 = at(s + 3 * ds, t + 3 * dt);
            // Each sample's texel pair from both rows, then the left and right texels apart.
            const __m128i x = load2(p0, p1), y = load2(p2, p3);
            const __m128i xb = load2(p0 + stride, p1 + stride), yb = load2(p2 + stride, p3 + stride);
            const __m128i l = evens(x, y), r = odds(x, y), bl = evens(xb, yb), br = odds(xb, yb);
            // Each sample's weights in its four 16-bit channels.
            const __m128i fx = _mm_and_si128(_mm_srli_epi32(sv, 8), low8), fy = _mm_and_si128(_mm_srli_epi32(tv, 8), low8);
            const __m128i wx = _mm_or_si128(fx, _mm_slli_epi32(fx, 16)), wy = _mm_or_si128(fy, _mm_slli_epi32(fy, 16));
            const __m128i wxl = _mm_shuffle_epi32(wx, 0x50), wxh = _mm_shuffle_epi32(wx, 0xfa);
            const __m128i wyl = _mm_shuffle_epi32(wy, 0x50), wyh = _mm_shuffle_epi32(wy, 0xfa);
            const __m128i lo = mix(mix(_mm_unpacklo_epi8(l, z), _mm_unpacklo_epi8(r, z), wxl),
                                   mix(_mm_unpacklo_epi8(bl, z), _mm_unpacklo_epi8(br, z), wxl), wyl);
            const __m128i hi = mix(mix(_mm_unpackhi_epi8(l, z), _mm_unpackhi_epi8(r, z), wxh),
                                   mix(_mm_unpackhi_epi8(bl, z), _mm_unpackhi_epi8(br, z), wxh), wyh);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
            sv = _mm_add_epi32(sv, sstep);
            tv = _mm_add_epi32(tv, tstep);
        }
    }
#endif
    for (; i < n; ++i, s += ds, t += dt) {
        const std::uint32_t* p = at(s, t);
        const std::uint32_t fx = (std::uint32_t(s) >> 8) & 0xff, fy = (std::uint32_t(t) >> 8) & 0xff;
        out[i] = lerp_px(lerp_px(p[0], p[1], fx), lerp_px(p[stride], p[stride + 1], fx), fy);
    }
}

// Any factor pair, one pixel at a time.
std::uint32_t factor(BlendFactor f, int ch, std::uint32_t s, std::uint32_t d) {
    // Factors are on a 0 to 255 scale, where 255 means one. The colour factors differ per channel,
    // while the alpha factors give the same value for all four.
    switch (f) {
        case BlendFactor::zero: return 0;
        case BlendFactor::one: return 255;
        case BlendFactor::src_color: return channel(s, ch);
        case BlendFactor::one_minus_src_color: return 255 - channel(s, ch);
        case BlendFactor::src_alpha: return pixel_a(s);
        case BlendFactor::one_minus_src_alpha: return 255 - pixel_a(s);
        case BlendFactor::dst_alpha: return pixel_a(d);
        case BlendFactor::one_minus_dst_alpha: return 255 - pixel_a(d);
        case BlendFactor::dst_color: return channel(d, ch);
        case BlendFactor::one_minus_dst_color: return 255 - channel(d, ch);
    }
    return 0;
}

// Uses the same rounding as the modulated kernels, so a tint looks the same whichever path
// blend_span takes.
std::uint32_t modulate(std::uint32_t s, Modulation m) {
    return pack_rgba(mul255(pixel_r(s), m.r), mul255(pixel_g(s), m.g), mul255(pixel_b(s), m.b), mul255(pixel_a(s), m.a));
}

}  // namespace

// Rounds the two products separately and clamps their sum, as kernel1 does, so the pairs covered
// by both agree. Any modulation must already be in s, since the source factors are read from it.
std::uint32_t blend_pixel(std::uint32_t s, std::uint32_t d, BlendFunc f) {
    std::uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        std::uint32_t v = mul255(channel(s, ch), factor(f.src, ch, s, d)) + mul255(channel(d, ch), factor(f.dst, ch, s, d));
        out |= std::min<std::uint32_t>(255, v) << (8 * ch);
    }
    return out;
}

void copy_span(std::uint32_t* dst, const std::uint32_t* src, int n) {
    int i = 0;
#if SAGA_SSE2
    // Sixteen pixels are 64 bytes, four unaligned loads and stores a step, so neither pointer
    // needs 16-byte alignment.
    for (; i + 16 <= n; i += 16) {
        const __m128i* s = reinterpret_cast<const __m128i*>(src + i);
        __m128i a = _mm_loadu_si128(s), b = _mm_loadu_si128(s + 1), c = _mm_loadu_si128(s + 2), d = _mm_loadu_si128(s + 3);
        __m128i* o = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(o, a);
        _mm_storeu_si128(o + 1, b);
        _mm_storeu_si128(o + 2, c);
        _mm_storeu_si128(o + 3, d);
    }
#endif
    for (; i < n; ++i) dst[i] = src[i];
}

// The blend factors the kernel tables cover, as their source and destination terms.
bool kernel_ops(BlendFunc f, int& src, int& dst) {
    // src may already have been written when the destination factor turns out not to be covered,
    // so both outputs count only when the result is true.
    switch (f.src) {
        case BlendFactor::zero: src = kZero; break;
        case BlendFactor::one: src = kOne; break;
        case BlendFactor::src_alpha: src = kAlpha; break;
        default: return false;
    }
    switch (f.dst) {
        case BlendFactor::zero: dst = kZero; break;
        case BlendFactor::one: dst = kOne; break;
        case BlendFactor::one_minus_src_alpha: dst = kInvAlpha; break;
        default: return false;
    }
    return true;
}

void blend_span(std::uint32_t* dst, const std::uint32_t* src, int n, Modulation m, BlendFunc f) {
    if (n <= 0) return;
    int so = 0, dop = 0;
    if (kernel_ops(f, so, dop)) {
        // The order must be red, green, blue, alpha, because the kernels index this array by
        // channel number.
        const std::uint8_t mod[4] = {m.r, m.g, m.b, m.a};
        kernels().blend(dst, src, n, mod, so, dop);
        return;
    }
    const bool mod = !m.identity();
    for (int i = 0; i < n; ++i) dst[i] = blend_pixel(mod ? modulate(src[i], m) : src[i], dst[i], f);
}

void fetch_bilinear(std::uint32_t* out, int n, const Framebuffer& img, std::int32_t s, std::int32_t t, std::int32_t ds,
                    std::int32_t dt) {
    // With w or h equal to 1 no sample has a neighbour on both axes, so the inside test fails
    // throughout and the whole line goes through edge.
    const int w = img.width(), h = img.height();
    // Samples with all four texels inside take the kernel. s and t are linear along the line,
    // so those samples are one run: found from both ends, as edges are a few samples at most.
    auto inside = [&](int i) {
        // Positions are worked out in 64 bits so that a long line or a large step cannot wrap
        // round and look as if it were inside.
        const std::int64_t si = std::int64_t(s) + std::int64_t(ds) * i, ti = std::int64_t(t) + std::int64_t(dt) * i;
        const std::int64_t xi = si >> 16, yi = ti >> 16;
        return xi >= 0 && xi < w - 1 && yi >= 0 && yi < h - 1;
    };
    // With w = 4, s = -0.5, a step of 1 and n = 5, and the rows inside, the samples start at
    // texels -1, 0, 1, 2 and 3. Only 0 to 2 have a right neighbour, so begin is 1 and end is 4. If
    // none qualifies, begin and end both equal n and the first edge loop does everything.
    int begin = 0, end = n;
    while (begin < n && !inside(begin)) ++begin;
    while (end > begin && !inside(end - 1)) --end;
    // Clamping both texels of a pair repeats the border. At s = -0.25 the shift gives texel -1
    // with weight 192, and both neighbours clamp to texel 0, so the border colour comes out
    // unmixed. The unsigned arithmetic gives the position defined wraparound.
    auto edge = [&](int i) {
        const std::int32_t si = std::int32_t(std::uint32_t(s) + std::uint32_t(ds) * std::uint32_t(i));
        const std::int32_t ti = std::int32_t(std::uint32_t(t) + std::uint32_t(dt) * std::uint32_t(i));
        const int xi = si >> 16, yi = ti >> 16;
        const std::uint32_t fx = (std::uint32_t(si) >> 8) & 0xff, fy = (std::uint32_t(ti) >> 8) & 0xff;
        const int x0 = std::clamp(xi, 0, w - 1), x1 = std::clamp(xi + 1, 0, w - 1);
        const int y0 = std::clamp(yi, 0, h - 1), y1 = std::clamp(yi + 1, 0, h - 1);
        const std::uint32_t* r0 = img.row(y0);
        const std::uint32_t* r1 = img.row(y1);
        out[i] = lerp_px(lerp_px(r0[x0], r0[x1], fx), lerp_px(r1[x0], r1[x1], fx), fy);
    };
    for (int i = 0; i < begin; ++i) edge(i);
    if (end > begin)
        kernels().bilinear(out + begin, end - begin, img.data(), w,
                           std::int32_t(std::uint32_t(s) + std::uint32_t(ds) * std::uint32_t(begin)),
                           std::int32_t(std::uint32_t(t) + std::uint32_t(dt) * std::uint32_t(begin)), ds, dt);
    for (int i = end; i < n; ++i) edge(i);
}

void fetch_unit_row(std::uint32_t* out, int n, const Framebuffer& img, int x0, int y0, unsigned wx, unsigned wy) {
    // Clamping needs at least one row and one column, and n must not be negative. Above the top or
    // below the bottom both row pointers end up on the same border row.
    const int w = img.width(), h = img.height();
    const std::uint32_t* a = img.row(std::clamp(y0, 0, h - 1));
    const std::uint32_t* b = img.row(std::clamp(y0 + 1, 0, h - 1));
    auto one = [&](int i) {
        int x = x0 + i;
        int xa = std::clamp(x, 0, w - 1), xb = std::clamp(x + 1, 0, w - 1);
        std::uint32_t top = lerp_px(a[xa], a[xb], wx);
        out[i] = wy ? lerp_px(top, lerp_px(b[xa], b[xb], wx), wy) : top;
    };
    if (wx == 0) {
        // Whole-texel columns (a layer squashed only vertically): each sample mixes its texel
        // with the one below, the right neighbour's weight being 0.
        const int begin = std::clamp(-x0, 0, n), end = std::clamp(w - x0, begin, n);
        // For x0 = -2, w = 5 and n = 10, begin is 2 and end is 7: samples 0 and 1 repeat texel 0,
        // samples 2 to 6 take texels 0 to 4, and samples 7 to 9 repeat texel 4.
        for (int i = 0; i < begin; ++i) out[i] = wy ? lerp_px(a[0], b[0], wy) : a[0];
        if (end > begin) {
            if (wy) kernels().vertical(out + begin, a + x0 + begin, b + x0 + begin, end - begin, wy);
            else copy_span(out + begin, a + x0 + begin, end - begin);
        }
        for (int i = end; i < n; ++i) out[i] = wy ? lerp_px(a[w - 1], b[w - 1], wy) : a[w - 1];
        return;
    }
    // Samples whose neighbours both lie inside the row take the kernel.
    const int inner_begin = std::clamp(-x0, 0, n);
    // One less than in the whole-texel case, because the kernel also reads the texel to the right.
    // With x0 = -2, w = 5 and n = 10 it gets samples 2 to 5, and sample 6, on the last texel, goes
    // through the clamped path.
    const int inner_end = std::clamp(w - 1 - x0, inner_begin, n);
    for (int i = 0; i < inner_begin; ++i) one(i);
    if (inner_end > inner_begin)
        kernels().unit_row(out + inner_begin, inner_end - inner_begin, a + x0 + inner_begin, b + x0 + inner_begin, wx, wy);
    for (int i = inner_end; i < n; ++i) one(i);
}

// Works out the horizontal part of a scaled row once, so that rows with the same span, step and
// image width can share it. The early return depends on all four inputs being compared; a new
// input that affects the tables must join that test and be stored too.
void ScaledRowPlan::prepare(int n, int image_width, std::int32_t s, std::int32_t ds) {
    if (n == n_ && image_width == width_ && s == s_ && ds == ds_) return;
    n_ = n;
    width_ = image_width;
    s_ = s;
    ds_ = ds;
    const int w = image_width;
    // The step may be negative for a mirrored image, so the column range comes from the smaller
    // and larger of the two end positions, plus one for the right neighbour.
    const std::int64_t s_last = std::int64_t(s) + std::int64_t(ds) * (n - 1);
    first = std::clamp(int(std::min<std::int64_t>(s, s_last) >> 16), 0, w - 1);
    const int last = std::clamp(int((std::max<std::int64_t>(s, s_last) >> 16) + 1), 0, w - 1);
    columns = last - first + 1;
    left.resize(std::size_t(n));
    right.resize(std::size_t(n));
    weight.resize(std::size_t(n));
    // Indices are relative to first. With w = 8, s = 2.5, a step of 0.5 and n = 4, the samples are
    // 2.5, 3, 3.5 and 4, so first is 2 and columns is 4. Then left is 0, 1, 1, 2, right is 1, 2,
    // 2, 3 and weight is 128, 0, 128, 0.
    for (int i = 0; i < n; ++i, s += ds) {
        const int xi = s >> 16;
        left[std::size_t(i)] = std::clamp(xi, 0, w - 1) - first;
        right[std::size_t(i)] = std::clamp(xi + 1, 0, w - 1) - first;
        weight[std::size_t(i)] = std::uint8_t((std::uint32_t(s) >> 8) & 0xff);
    }
}

// Mixes the two rows first, over just the columns the plan touches, then picks and mixes
// horizontally. The plan must have been prepared for this n and this image's width, since its
// indices are not checked again.
void fetch_scaled_row(std::uint32_t* out, int n, const Framebuffer& img, int y0, unsigned wy, const ScaledRowPlan& plan,
                      std::vector<std::uint32_t>& columns) {
    if (n <= 0) return;
    const int h = img.height();
    const std::uint32_t* a = img.row(std::clamp(y0, 0, h - 1)) + plan.first;
    // With no vertical weight the image row is read directly and columns is left alone.
    const std::uint32_t* col = a;
    if (wy) {
        const std::uint32_t* b = img.row(std::clamp(y0 + 1, 0, h - 1)) + plan.first;
        // The scratch buffer only grows, so a caller that keeps it from row to row avoids repeated
        // allocation. It may be longer than plan.columns, and only that many entries are filled.
        if (columns.size() < std::size_t(plan.columns)) columns.resize(std::size_t(plan.columns));
        kernels().vertical(columns.data(), a, b, plan.columns, wy);
        col = columns.data();
    }
    kernels().gather(out, n, col, plan.left.data(), plan.right.data(), plan.weight.data());
}

// Builds a plan for this one row and drops it. For many rows with the same horizontal mapping,
// keep a ScaledRowPlan and call the other overload.
void fetch_scaled_row(std::uint32_t* out, int n, const Framebuffer& img, std::int32_t s, std::int32_t ds, int y0,
                      unsigned wy, std::vector<std::uint32_t>& columns) {
    if (n <= 0) return;
    ScaledRowPlan plan;
    plan.prepare(n, img.width(), s, ds);
    fetch_scaled_row(out, n, img, y0, wy, plan, columns);
}

// ---- the kernel tables ------------------------------------------------------------------------

const Kernels scalar_kernels = {"scalar", blend_ops<false>, unit_row_ops<false>, vertical_ops<false>, gather_ops<false>,
                                bilinear_ops<false>};
#if SAGA_SSE2
// The entries are positional, so their order has to follow the fields of Kernels, as in the scalar
// table above.
const Kernels sse2_kernels = {SAGA_SSE2_NAME, blend_ops<true>, unit_row_ops<true>, vertical_ops<true>, gather_ops<true>,
                              bilinear_ops<true>};
#endif

const char* loop_name(Loop l) {
    switch (l) {
        case Loop::blend: return "blend";
        case Loop::unit_row: return "unit_row";
        case Loop::vertical: return "vertical";
        case Loop::gather: return "gather";
        case Loop::bilinear: return "bilinear";
    }
    return "?";
}

std::vector<std::string> preferred_sets(Loop l) {
    // AVX2 where it measured faster than SSE2 on the same rows, SSE2 (or NEON) otherwise.
    // AVX-512 has not been measured on a CPU that runs it, so it is only ever forced.
    switch (l) {
        // Names are in order of preference. Those that are not built in or cannot run are passed
        // over, so one list serves both x86 and ARM.
        case Loop::blend:
        case Loop::unit_row:
        case Loop::vertical:
        case Loop::gather:
        case Loop::bilinear: return {"avx2", "sse2", "neon"};
    }
    // An empty list leaves the loop on the scalar version in choose_per_loop.
    return {};
}

namespace {

using Fn = void (*)();
// Brings the differently typed loop pointers to one type so that set_of can compare them. The
// result must not be called without casting it back to its real type.
Fn loop_fn(const Kernels& k, Loop l) {
    switch (l) {
        case Loop::blend: return reinterpret_cast<Fn>(k.blend);
        case Loop::unit_row: return reinterpret_cast<Fn>(k.unit_row);
        case Loop::vertical: return reinterpret_cast<Fn>(k.vertical);
        case Loop::gather: return reinterpret_cast<Fn>(k.gather);
        case Loop::bilinear: return reinterpret_cast<Fn>(k.bilinear);
    }
    return nullptr;
}

// Copies a single loop and leaves the table's name and its other loops as they were.
void take_loop(Kernels& to, const Kernels& from, Loop l) {
    switch (l) {
        case Loop::blend: to.blend = from.blend; break;
        case Loop::unit_row: to.unit_row = from.unit_row; break;
        case Loop::vertical: to.vertical = from.vertical; break;
        case Loop::gather: to.gather = from.gather; break;
        case Loop::bilinear: to.bilinear = from.bilinear; break;
    }
}

// Sets are recognised by address, so a copy of a wide table would not be matched. The wide sets
// are tested at run time because a build that contains them may start on a CPU without those
// instructions; anything else counts as runnable.
bool cpu_runs(const Kernels* k) {
#if defined(SAGA_HAVE_X86_WIDE)
    if (k == &avx2::kernels) return __builtin_cpu_supports("avx2");
    if (k == &avx512::kernels) return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
    (void)k;
    return true;
}

// Every set built in, the scalar reference first.
std::vector<const Kernels*> all_sets() {
    std::vector<const Kernels*> v{&scalar_kernels};
#if SAGA_SSE2
    v.push_back(&sse2_kernels);
#endif
#if defined(SAGA_HAVE_X86_WIDE)
    v.push_back(&avx2::kernels);
    v.push_back(&avx512::kernels);
#endif
    return v;
}

std::vector<const Kernels*> runnable_sets() {
    std::vector<const Kernels*> v;
    for (const Kernels* k : all_sets())
        if (cpu_runs(k)) v.push_back(k);
    return v;
}

const Kernels& chosen_kernels() {
    // Built on the first call and kept for the life of the program, so pointers to it, such as the
    // one active() holds, stay valid.
    static const Kernels table = choose_per_loop(runnable_sets(), "chosen");
    return table;
}

// The per-loop table is checked first because it is not in runnable_sets. A set that is built in
// but that this CPU cannot run gives null, just like an unknown name.
const Kernels* named(const std::string& name) {
    if (name == chosen_kernels().name) return &chosen_kernels();
    for (const Kernels* k : runnable_sets())
        if (name == k->name) return k;
    return nullptr;
}

// Returns a reference to the pointer itself, which is how use_kernels can replace it. The
// initialiser runs once, so SAGA_SIMD is read at first use and later changes to it have no effect;
// an empty value counts as unset.
const Kernels*& active() {
    static const Kernels* in_use = [] {
        if (const char* want = std::getenv("SAGA_SIMD"); want && *want) {
            if (const Kernels* k = named(want)) return k;
            std::fprintf(stderr, "SAGA_SIMD=%s cannot run here; choosing loop by loop\n", want);
        }
        return &chosen_kernels();
    }();
    return in_use;
}

}  // namespace

Kernels choose_per_loop(const std::vector<const Kernels*>& runnable, const char* name) {
    // Starting from the scalar table gives every loop a valid function even if none of its
    // preferred sets can run.
    Kernels table = scalar_kernels;
    table.name = name;
    for (Loop l : kLoops)
        for (const std::string& want : preferred_sets(l)) {
            // With only the scalar and sse2 sets runnable, avx2 is not found, sse2 is taken and
            // the break stops the search before neon.
            auto it = std::find_if(runnable.begin(), runnable.end(), [&](const Kernels* k) { return want == k->name; });
            if (it != runnable.end()) {
                take_loop(table, **it, l);
                break;
            }
        }
    return table;
}

// Finds which built-in set a loop came from by comparing function pointers, since a mixed table's
// own name does not tell. The first match in all_sets order wins, and a function that belongs to
// none gives an empty string.
std::string set_of(const Kernels& table, Loop l) {
    for (const Kernels* k : all_sets())
        if (loop_fn(*k, l) == loop_fn(table, l)) return k->name;
    return "";
}

const Kernels& kernels() { return *active(); }

std::vector<const Kernels*> available_kernels() {
    std::vector<const Kernels*> v = runnable_sets();
    // The mixed table goes last, after the plain sets, and its name can be passed to use_kernels
    // like theirs.
    v.push_back(&chosen_kernels());
    return v;
}

// Switches the table for all later calls in the process. If the name is unknown or cannot run
// here, the current table stays in place.
bool use_kernels(const std::string& name) {
    const Kernels* k = named(name);
    if (!k) return false;
    active() = k;
    return true;
}

}  // namespace engine::raster
