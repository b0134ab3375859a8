#include "bench/workload.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/text.h"

namespace rowlink::bench {
namespace {

// splitmix64: fast, and good enough to pick names.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  uint64_t Below(uint64_t bound) { return Next() % bound; }

 private:
  uint64_t state_;
};

// The name of vertex `index`: a letter for the mode, then base-36 digits of
// the index, padded at the front with 'x' to `length` bytes; mixed case, as
// real names are.
void AppendName(std::string& out, char mode, uint64_t index, int length) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  char digits[16];
  int count = 0;
  do {
    digits[count++] = kDigits[index % 36];
    index /= 36;
  } while (index != 0);
  out += mode;
  for (int pad = length - 1 - count; pad > 0; --pad) out += (pad % 2 ? 'x' : 'X');
  while (count > 0) out += digits[--count];
}

}  // namespace

int64_t WriteWorkload(const WorkloadShape& shape, const std::string& path) {
  if (shape.NameLength < 6) throw std::invalid_argument("names need at least 6 bytes");
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot create " + path);
  Random random(shape.Seed);
  const char sep = shape.Separator;
  std::string block;
  block.reserve(8 << 20);
  int64_t size = 0;
  auto drain = [&] {
    if (std::fwrite(block.data(), 1, block.size(), file.get()) != block.size()) {
      throw std::runtime_error("cannot write " + path);
    }
    size += static_cast<int64_t>(block.size());
    block.clear();
  };

  block += "from";
  block += sep;
  block += "to";
  block += sep;
  block += "weight";
  if (shape.InfoColumns) {
    block.append(1, sep).append("kind").append(1, sep).append("note");
  }
  block += '\n';
  char number[24];
  for (int64_t row = 0; row < shape.Rows; ++row) {
    AppendName(block, 'a', random.Below(static_cast<uint64_t>(shape.Names)), shape.NameLength);
    block += sep;
    AppendName(block, shape.TwoMode ? 'b' : 'a', random.Below(static_cast<uint64_t>(shape.Names)),
               shape.NameLength);
    block += sep;
    block.append(number, FormatDecimal(static_cast<int64_t>(random.Below(100)), number));
    if (shape.InfoColumns) {
      block += sep;
      block += "k";
      block.append(number, FormatDecimal(static_cast<int64_t>(random.Below(10)), number));
      block += sep;
      block += "note ";
      block.append(number, FormatDecimal(static_cast<int64_t>(random.Below(1000)), number));
    }
    block += '\n';
    if (block.size() > (8 << 20) - 1024) drain();
  }
  drain();
  // On disk before anything is timed: the system's writing it out would
  // otherwise run during the first measurements.
  if (std::fflush(file.get()) != 0 || ::fsync(::fileno(file.get())) != 0) {
    throw std::runtime_error("cannot write " + path);
  }
  return size;
}

}  // namespace rowlink::bench
