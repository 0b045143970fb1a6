// The pixel loops on 512-bit AVX-512 (F and BW) registers; chosen at run time when the CPU has them.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace engine::raster::avx512 {
namespace {
// Wraps each register operation under a width-neutral name, with no state of its own. The byte
// unpacks, packs and shuffles work inside each 128-bit lane, so a sequence of them must keep
// pixels in an order that the final pack undoes.
struct V {
    using reg = __m512i;
    static constexpr int pixels = 16;
    // Any pixel address will do, aligned or not, but sixteen whole pixels must be readable here
    // and writable in store().
    static reg load(const std::uint32_t* p) { return _mm512_loadu_si512(p); }
    static void store(std::uint32_t* p, reg v) { _mm512_storeu_si512(p, v); }
    static reg zero() { return _mm512_setzero_si512(); }
    static reg set16(short x) { return _mm512_set1_epi16(x); }
    static reg set32(int x) { return _mm512_set1_epi32(x); }
    static reg modulation(const std::uint8_t* m) {
        // Each factor byte gets a 16-bit word, in the order r, g, b, a, to line up with pixels
        // widened to words; {255, 128, 0, 255} becomes the words 255, 128, 0, 255, repeated eight
        // times.
        return _mm512_set1_epi64((long long)m[0] | (long long)m[1] << 16 | (long long)m[2] << 32 | (long long)m[3] << 48);
    }
    // In each lane this takes pixels 0 and 1 and unpackhi8 takes 2 and 3, so packus16 of the two
    // results, low first, restores the original order.
    static reg unpacklo8(reg a, reg b) { return _mm512_unpacklo_epi8(a, b); }
    static reg unpackhi8(reg a, reg b) { return _mm512_unpackhi_epi8(a, b); }
    static reg unpacklo32(reg a, reg b) { return _mm512_unpacklo_epi32(a, b); }
    static reg unpackhi32(reg a, reg b) { return _mm512_unpackhi_epi32(a, b); }
    // Words are read as signed: above 255 they clamp to 255, and from 0x8000 up they count as
    // negative and become 0.
    static reg packus16(reg a, reg b) { return _mm512_packus_epi16(a, b); }
    // Unsigned bytes of a times signed bytes of b, adjacent products added into 16 bits.
    static reg maddubs(reg a, reg b) { return _mm512_maddubs_epi16(a, b); }
    static reg mullo16(reg a, reg b) { return _mm512_mullo_epi16(a, b); }
    static reg mulhi_u16(reg a, reg b) { return _mm512_mulhi_epu16(a, b); }
    static reg add16(reg a, reg b) { return _mm512_add_epi16(a, b); }
    static reg sub16(reg a, reg b) { return _mm512_sub_epi16(a, b); }
    static reg adds_u16(reg a, reg b) { return _mm512_adds_epu16(a, b); }
    static reg adds_u8(reg a, reg b) { return _mm512_adds_epu8(a, b); }
    static reg and_(reg a, reg b) { return _mm512_and_si512(a, b); }
    static reg or_(reg a, reg b) { return _mm512_or_si512(a, b); }
    template <int N> static reg srli16(reg a) { return _mm512_srli_epi16(a, N); }
    template <int N> static reg slli16(reg a) { return _mm512_slli_epi16(a, N); }
    template <int N> static reg srli32(reg a) { return _mm512_srli_epi32(a, N); }
    template <int N> static reg slli32(reg a) { return _mm512_slli_epi32(a, N); }
    // Each pixel's alpha in both of its 16-bit words (a shuffle within 128-bit lanes).
    static reg alpha_words(reg x) {
        // Index -128 makes the shuffle write a zero byte; 3, 7, 11 and 15 are the alpha bytes. A
        // pixel 0x80402010 gives 0x00800080.
        return _mm512_shuffle_epi8(x, _mm512_set_epi8(-128, 15, -128, 15, -128, 11, -128, 11, -128, 7, -128, 7, -128, 3, -128, 3, -128, 15, -128, 15, -128, 11, -128, 11, -128, 7, -128, 7, -128, 3, -128, 3, -128, 15, -128, 15, -128, 11, -128, 11, -128, 7, -128, 7, -128, 3, -128, 3, -128, 15, -128, 15, -128, 11, -128, 11, -128, 7, -128, 7, -128, 3, -128, 3));
    }
    // For pixels already widened to words: selector 0xff repeats word 3 over each group of four,
    // turning r, g, b, a into a, a, a, a.
    static reg alpha_bcast(reg x) { return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(x, 0xff), 0xff); }
    static bool is_zero(reg v) { return _mm512_test_epi32_mask(v, v) == 0; }
    static bool all_eq32(reg a, reg b) { return _mm512_cmpeq_epi32_mask(a, b) == 0xffff; }
    // Plain loads rather than the gather instruction, whose speed varies widely between CPUs.
    static reg gather32(const std::uint32_t* base, const std::int32_t* idx) {
        // All sixteen indices are read, so each must be valid; idx[0] fills the lowest pixel.
        return _mm512_setr_epi32(int(base[idx[0]]), int(base[idx[1]]), int(base[idx[2]]), int(base[idx[3]]),
                                 int(base[idx[4]]), int(base[idx[5]]), int(base[idx[6]]), int(base[idx[7]]),
                                 int(base[idx[8]]), int(base[idx[9]]), int(base[idx[10]]), int(base[idx[11]]),
                                 int(base[idx[12]]), int(base[idx[13]]), int(base[idx[14]]), int(base[idx[15]]));
    }
    static reg add32(reg a, reg b) { return _mm512_add_epi32(a, b); }
    // The 64 bits at p(j) + off for j = 0..7, in order.
    template <class P> static reg pairs(P p, std::ptrdiff_t off) {
        // Each p(j) + off must have two readable pixels.
        const __m256i lo = _mm256_inserti128_si256(_mm256_castsi128_si256(pair2(p(0) + off, p(1) + off)), pair2(p(2) + off, p(3) + off), 1);
        const __m256i hi = _mm256_inserti128_si256(_mm256_castsi128_si256(pair2(p(4) + off, p(5) + off)), pair2(p(6) + off, p(7) + off), 1);
        return _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
    }
    static __m128i pair2(const std::uint32_t* a, const std::uint32_t* b) {
        // The trip through double moves bits without converting them, and neither load needs
        // alignment.
        const __m128d lo = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)));
        return _mm_castpd_si128(_mm_loadh_pd(lo, reinterpret_cast<const double*>(b)));
    }
    // Words 0 and 2 of x, then of y, in each 128-bit lane; odds: words 1 and 3.
    static reg evens(reg x, reg y) { return _mm512_castps_si512(_mm512_shuffle_ps(_mm512_castsi512_ps(x), _mm512_castsi512_ps(y), 0x88)); }
    // On two results of pairs(), evens() collects the left pixel of each pair and this the right
    // one. Within a lane, two pixels come from x and then two from y.
    static reg odds(reg x, reg y) { return _mm512_castps_si512(_mm512_shuffle_ps(_mm512_castsi512_ps(x), _mm512_castsi512_ps(y), 0xdd)); }
    static reg widen_bytes(const std::uint8_t* p) {
        return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
};
}  // namespace
}  // namespace engine::raster::avx512

#define SAGA_WIDE_NS avx512
#define SAGA_WIDE_NAME "avx512"
#include "engine/render/raster_wide.inc"
