// Finding the bytes that shape a text (line ends, separators, quotes) 16
// bytes at a time, with the SSE2 instructions of x86 processors.
//
// Every 64-bit x86 processor has SSE2, so the 64-bit builds use these
// functions always. A 32-bit x86 build may run on a processor without it:
// there they are compiled for SSE2 alone and called only when the
// processor says it has it (HasWideScan). On other processors there are
// none, and the callers keep their eight-bytes-at-a-time search
// (byte_search.h), which stays the reference that the tests compare these
// with.
//
// The callers ask UsesWideScan which way to take: the processor's, unless
// the process has been switched to the portable way (UsePortableScan), as
// the tests do to run a whole run's reading once on each way.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
#define ROWLINK_WIDE_SCAN 1
#include <emmintrin.h>
#if defined(__SSE2__)
#define ROWLINK_WIDE_ALWAYS 1
#define ROWLINK_SSE2
#else
#define ROWLINK_WIDE_ALWAYS 0
#define ROWLINK_SSE2 __attribute__((target("sse2")))
#endif
#else
#define ROWLINK_WIDE_SCAN 0
#endif

namespace rowlink::wide {

namespace internal {
inline std::atomic<bool> portable_scan{false};
}  // namespace internal

// Switches the whole process to the portable scan (true), as on a processor
// without vector instructions, or back to the processor's (false). The
// lines, fields and networks are the same either way. Takes effect for the
// readers made from then on, and for every split at once; for a test
// program's start, before any run.
inline void UsePortableScan(bool portable) {
  internal::portable_scan.store(portable, std::memory_order_relaxed);
}

#if ROWLINK_WIDE_SCAN

// Whether the processor runs the functions below.
inline bool HasWideScan() {
#if ROWLINK_WIDE_ALWAYS
  return true;
#else
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2") != 0;
  }();
  return has;
#endif
}

// The byte `byte` in all 16 lanes.
ROWLINK_SSE2 inline __m128i Splat(char byte) { return _mm_set1_epi8(byte); }

ROWLINK_SSE2 inline __m128i Load16(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Bit i set where byte i of `bytes` is the byte of `pattern`.
ROWLINK_SSE2 inline uint32_t Mask16(__m128i bytes, __m128i pattern) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
}

// Bit i set where p[i], of the 16 bytes at p, is the byte of `pattern`.
ROWLINK_SSE2 inline uint32_t Mask16(const char* p, __m128i pattern) {
  return Mask16(Load16(p), pattern);
}

// Bit i set where p[i], of the 64 bytes at p, is the byte of `pattern`.
ROWLINK_SSE2 inline uint64_t Mask64(const char* p, __m128i pattern) {
  const uint64_t m0 = Mask16(p, pattern);
  const uint64_t m1 = Mask16(p + 16, pattern);
  const uint64_t m2 = Mask16(p + 32, pattern);
  const uint64_t m3 = Mask16(p + 48, pattern);
  return m0 | m1 << 16 | m2 << 32 | m3 << 48;
}

#else

inline bool HasWideScan() { return false; }

#endif

// Whether the scans of the program take the functions above: the processor
// has them, and the process has not been switched to the portable scan.
inline bool UsesWideScan() {
  return HasWideScan() && !internal::portable_scan.load(std::memory_order_relaxed);
}

}  // namespace rowlink::wide
