#include "engine/system/interrupt_cleanup.h"

#include <atomic>
#include <cstring>

namespace rowlink {
namespace {

constexpr int kSlots = 4;
constexpr size_t kMaxPath = 4096;

// A slot is free, claimed by a registration that is still writing its path,
// or in use. The path is complete before the slot is marked in use (a
// release store, which the removal's acquire load pairs with), and the mark
// goes before the path changes again.
enum SlotState : int { kFree = 0, kClaimed = 1, kInUse = 2 };

char g_paths[kSlots][kMaxPath];
std::atomic<int> g_state[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

}  // namespace

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& path) : slot_(-1) {
  if (path.size() >= kMaxPath) return;
  for (int slot = 0; slot < kSlots; ++slot) {
    int expected = kFree;
    if (g_state[slot].compare_exchange_strong(expected, kClaimed, std::memory_order_acquire)) {
      std::memcpy(g_paths[slot], path.c_str(), path.size() + 1);
      g_state[slot].store(kInUse, std::memory_order_release);
      slot_ = slot;
      return;
    }
  }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  if (slot_ >= 0) g_state[slot_].store(kFree, std::memory_order_release);
}

void ForEachFileRegisteredForInterrupt(void (*remove)(const char* path)) noexcept {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (g_state[slot].load(std::memory_order_acquire) == kInUse) remove(g_paths[slot]);
  }
}

}  // namespace rowlink
