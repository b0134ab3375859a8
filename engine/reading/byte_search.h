// Finding one byte in a short stretch of memory, inline.
//
// Fields and lines of an edge list are a few dozen bytes long, where a call
// to memchr costs more than the search itself; this looks at eight bytes at
// a time without leaving the caller.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace rowlink {

// The first `byte` in [begin, end), or `end` when there is none.
inline const char* FindByte(const char* begin, const char* end, char byte) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t pattern = kOnes * static_cast<unsigned char>(byte);
  const char* p = begin;
  for (; end - p >= 8; p += 8) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    // The first byte in memory is the word's lowest: the borrows of the
    // subtraction below run from the first bytes to the later ones.
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    word ^= pattern;  // the bytes equal to `byte` are now zero
    // The lowest marked byte is the first zero byte; marks above it may be
    // false (a borrow from the zero byte), which does not matter.
    const uint64_t zero_marks = (word - kOnes) & ~word & kHigh;
    if (zero_marks != 0) return p + std::countr_zero(zero_marks) / 8;
  }
  for (; p != end; ++p) {
    if (*p == byte) return p;
  }
  return end;
}

inline char* FindByte(char* begin, char* end, char byte) {
  return const_cast<char*>(FindByte(static_cast<const char*>(begin), end, byte));
}

}  // namespace rowlink
