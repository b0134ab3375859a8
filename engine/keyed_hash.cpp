#include "engine/keyed_hash.h"

#include "engine/system/random_seed.h"

namespace rowlink {

KeyedHash KeyedHash::Drawn() {
  uint64_t state = RandomSeed();
  KeyedHash made;
  for (uint64_t& key : made.keys_) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    key = z ^ (z >> 31);
  }
  return made;
}

}  // namespace rowlink
