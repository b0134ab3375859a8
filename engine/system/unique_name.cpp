#include "engine/system/unique_name.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>

namespace rowlink {

std::string UniqueSuffix() {
  // Seeded once per process from the system's random source; the clock and
  // a counter keep two calls in one process apart.
  static const uint64_t seed = [] {
    std::random_device random;
    return (uint64_t{random()} << 32) ^ random();
  }();
  static std::atomic<uint64_t> counter{0};
  uint64_t mixed =
      seed ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (counter.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15u);
  mixed ^= mixed >> 31;
  mixed *= 0xBF58476D1CE4E5B9u;
  mixed ^= mixed >> 29;
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(6, 'a');
  for (char& c : suffix) {
    c = kDigits[mixed % 36];
    mixed /= 36;
  }
  return suffix;
}

}  // namespace rowlink
