// What a name must be to stand between the quotes of a vertex line: the
// network file's escaping rule. The reading applies it in place, before a
// name is registered, because the name as the file shows it is the
// vertex's identity: "a"b" and "a'b" are one vertex. The network writer
// (engine/output/network_writer.h) then writes names as they are.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace rowlink {

// Makes `name` one that a quoted name of the network file can hold, in
// place: each double quote becomes an apostrophe, each line break (LF,
// CR LF or a lone CR) and each tab one blank. A CR LF becomes one blank,
// so the name may get shorter: `name` is cut to its new size. Returns
// whether anything changed.
bool MakeNameWritable(std::span<char>& name);

// The first byte in [begin, end) that MakeNameWritable may change, or
// `end`: the first double quote or byte below 14 (tab, LF and CR among
// them; the other control bytes below 14 are looked at and kept). Eight
// bytes at a time, inline: names are short, and most have none.
inline char* FindNameChange(char* begin, char* end) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  char* p = begin;
  for (; end - p >= 8; p += 8) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    // The first byte in memory is the word's lowest, as in FindByte
    // (engine/reading/byte_search.h).
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    // Marks on the bytes below 14 and on the quotes; a false mark stands
    // only above a true one (a borrow from it), so the lowest mark is true.
    const uint64_t quotes = word ^ (kOnes * '"');
    const uint64_t marks = (((word - kOnes * 14) & ~word) | ((quotes - kOnes) & ~quotes)) & kHigh;
    if (marks != 0) return p + std::countr_zero(marks) / 8;
  }
  for (; p != end; ++p) {
    if (*p == '"' || static_cast<unsigned char>(*p) < 14) return p;
  }
  return end;
}

}  // namespace rowlink
