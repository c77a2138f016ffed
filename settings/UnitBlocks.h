#pragma once

// Looking at eight characters at a time. A settings file may be huge, and
// most of its characters need only be seen to be passed over: comparing a
// block of them at once (SSE2 on x86-64, through the vector types that GCC
// and clang share) costs less per character than looking at each.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace settings {

inline constexpr size_t kBlockUnits = 8;

using TUnitBlock = std::int16_t __attribute__((vector_size(16)));

inline TUnitBlock LoadBlock(const char16_t* units) {
    TUnitBlock block;
    std::memcpy(&block, units, sizeof block);
    return block;
}

namespace detail {

inline unsigned LowBits(TUnitBlock same) {
    constexpr TUnitBlock kBits = {1, 2, 4, 8, 16, 32, 64, 128};
    const TUnitBlock bits = same & kBits;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, &bits, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&bits) + sizeof low, sizeof high);
    std::uint64_t all = low | high;
    all |= all >> 32;
    all |= all >> 16;
    return static_cast<unsigned>(all & 0xFF);
}

template <const auto& Values, size_t... Index>
unsigned UnitsAmong(TUnitBlock block, std::index_sequence<Index...> /*each*/) {
    return LowBits(((block == static_cast<std::int16_t>(Values[Index])) | ...));
}

} // namespace detail

// Bit k set when unit k of the block is one of the values, each compared
// with the whole block at once.
template <const auto& Values> unsigned UnitsAmong(TUnitBlock block) {
    return detail::UnitsAmong<Values>(block, std::make_index_sequence<Values.size()>());
}

// Whether any unit of the block is below the limit, which is at most 0x8000.
inline bool AnyUnitBelow(TUnitBlock block, char16_t limit) {
    const TUnitBlock below = (block >= 0) & (block < static_cast<std::int16_t>(limit));
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, &below, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&below) + sizeof low, sizeof high);
    return (low | high) != 0;
}

// Where the first zero byte is; npos when there is none. Eight bytes are
// looked at together (the C library's memchr, under Wine, one at a time).
inline size_t FirstZeroByte(std::string_view bytes) {
    size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        // Sets the high bit of the first zero byte (and maybe of later ones).
        if (((word - 0x0101010101010101U) & ~word & 0x8080808080808080U) != 0) {
            break;
        }
    }
    for (; i < bytes.size(); ++i) {
        if (bytes[i] == '\0') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Writes the block's units for eight bytes, where all are ASCII; false, and
// nothing written, where any is not.
inline bool WidenAscii(const char* bytes, char16_t* units) {
    using TByteBlock = std::uint8_t __attribute__((vector_size(kBlockUnits)));
    using TWideBlock = std::uint16_t __attribute__((vector_size(2 * kBlockUnits)));
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if ((word & 0x8080808080808080U) != 0) {
        return false;
    }
    TByteBlock narrow;
    std::memcpy(&narrow, bytes, sizeof narrow);
    const auto wide = __builtin_convertvector(narrow, TWideBlock);
    std::memcpy(units, &wide, sizeof wide);
    return true;
}

} // namespace settings
