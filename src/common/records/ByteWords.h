#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Byte searches sixteen bytes at a time where the processor has SSE2, else eight at a time in a 64-bit word
// (SWAR): for texts too large, or parts too short, for a library call per search. A word holds bytes in
// memory order from its lowest bits on, whatever the machine's byte order.
namespace ByteWords {

inline constexpr std::uint64_t ones = 0x0101010101010101ull;
inline constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7full;
inline constexpr std::uint64_t highs = 0x8080808080808080ull;

inline std::uint64_t load(const char *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// 0x80 in each byte that equals c, 0 in the others; exact, no carry crosses a byte.
inline std::uint64_t equal(std::uint64_t word, unsigned char c)
{
    const std::uint64_t x = word ^ (ones * c);
    return ~(((x & low7) + low7) | x | low7);
}

// 0x80 in each byte below limit (limit at most 0x80), 0 in the others; exact.
inline std::uint64_t below(std::uint64_t word, unsigned char limit)
{
    return ~((word & low7) + ones * (0x80 - limit)) & ~word & highs;
}

// Index of the first byte marked in a non-zero mask.
inline int first(std::uint64_t mask)
{
    return std::countr_zero(mask) >> 3;
}

// The first c in [from, end), or nullptr.
inline const char *find(const char *from, const char *end, char c)
{
    const char *p = from;
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi8(c);
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(block, needle)))
            return p + std::countr_zero(static_cast<unsigned>(found));
    }
#endif
    for (; end - p >= 8; p += 8) {
        if (const std::uint64_t found = equal(load(p), static_cast<unsigned char>(c)))
            return p + first(found);
    }
    for (; p < end; ++p) {
        if (*p == c)
            return p;
    }
    return nullptr;
}

// The second c in [from, end), or nullptr.
inline const char *findSecond(const char *from, const char *end, char c)
{
    const char *p = from;
    bool seen = false;
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi8(c);
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, needle)));
        if (found && seen)
            return p + std::countr_zero(found);
        if (found) {
            found &= found - 1;
            if (found)
                return p + std::countr_zero(found);
            seen = true;
        }
    }
#endif
    for (; end - p >= 8; p += 8) {
        std::uint64_t found = equal(load(p), static_cast<unsigned char>(c));
        if (found && seen)
            return p + first(found);
        if (found) {
            found &= found - 1;
            if (found)
                return p + first(found);
            seen = true;
        }
    }
    for (; p < end; ++p) {
        if (*p == c) {
            if (seen)
                return p;
            seen = true;
        }
    }
    return nullptr;
}

} // namespace ByteWords
