#include "bench/workload.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <unordered_set>
#include <vector>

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

// A file written in blocks of 8 MB, and on disk before anything is timed:
// the system's writing it out would otherwise run during the first
// measurements.
class EdgeFile {
 public:
  explicit EdgeFile(const std::string& path)
      : path_(path), file_(std::fopen(path.c_str(), "wb"), &std::fclose) {
    if (!file_) throw std::runtime_error("cannot create " + path);
    block.reserve(kBlock);
  }
  // After each line: writes the block out when it is nearly full.
  void LineDone() {
    if (block.size() > kBlock - 1024) Drain();
  }
  // Writes the rest and flushes the file to disk; returns its size.
  int64_t Close() {
    Drain();
    if (std::fflush(file_.get()) != 0 || ::fsync(::fileno(file_.get())) != 0) {
      throw std::runtime_error("cannot write " + path_);
    }
    return size_;
  }

  std::string block;  // what the lines are appended to

 private:
  static constexpr size_t kBlock = 8 << 20;
  void Drain() {
    if (std::fwrite(block.data(), 1, block.size(), file_.get()) != block.size()) {
      throw std::runtime_error("cannot write " + path_);
    }
    size_ += static_cast<int64_t>(block.size());
    block.clear();
  }
  std::string path_;
  std::unique_ptr<FILE, decltype(&std::fclose)> file_;
  int64_t size_ = 0;
};

// The registry's hash steps before it took a key, and their inverses.
constexpr uint64_t kOldStart = 0x9e3779b97f4a7c15ull ^ 8;  // its start for 8 bytes
constexpr uint64_t kOldRound = 0xbf58476d1ce4e5b9ull;
constexpr uint64_t kOldFinish = 0x94d049bb133111ebull;

// The inverse of an odd number modulo 2^64 (Newton's iteration, each step
// doubling the correct low bits).
constexpr uint64_t Inverse(uint64_t odd) {
  uint64_t inverse = odd;  // correct in the low 3 bits
  for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
  return inverse;
}
static_assert(Inverse(kOldRound) * kOldRound == 1 && Inverse(kOldFinish) * kOldFinish == 1);

// Whether every byte of `word` may stand in a name of an input as it is:
// not a control byte, space, quote or separator, and no letter a to z, which
// the registry folds to A to Z. Bytes from 0x80 are allowed, as they are in
// 8-bit and UTF-8 inputs.
bool UsableAsName(uint64_t word) {
  for (int i = 0; i < 8; ++i) {
    const unsigned char c = static_cast<unsigned char>(word >> (8 * i));
    if (c <= ' ' || c == 0x7f || c == '"' || c == '\'' || c == ',' || c == ';' ||
        (c >= 'a' && c <= 'z')) {
      return false;
    }
  }
  return true;
}

// The folded 8-byte name whose last product in the unkeyed hash is `y`, so
// that its hash is y's halves xored: the hash's steps undone one by one.
uint64_t NameWithLastProduct(uint64_t y) {
  const uint64_t shifted = y * Inverse(kOldFinish);
  const uint64_t mixed = shifted ^ (shifted >> 29) ^ (shifted >> 58);  // undoes h ^= h >> 29
  return mixed * Inverse(kOldRound) ^ kOldStart;
}

// The hash that the registry gave a folded 8-byte name before it took a key.
uint32_t UnkeyedHash(uint64_t word) {
  uint64_t h = (kOldStart ^ word) * kOldRound;
  h ^= h >> 29;
  h *= kOldFinish;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// A number near `near` (below `below`) that shares no factor with
// `below`: steps of it visit every number below `below` once.
uint64_t Coprime(uint64_t near, uint64_t below) {
  uint64_t step = near % below;
  while (std::gcd(step, below) != 1) step = (step + 1) % below;
  return step;
}

}  // namespace

int64_t WriteWorkload(const WorkloadShape& shape, const std::string& path) {
  if (shape.NameLength < 6) throw std::invalid_argument("names need at least 6 bytes");
  EdgeFile file(path);
  std::string& block = file.block;
  Random random(shape.Seed);
  const char sep = shape.Separator;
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
    file.LineDone();
  }
  return file.Close();
}

int64_t WriteFlood(const FloodShape& shape, const std::string& path) {
  if (shape.Names < 1) throw std::invalid_argument("a flood needs names");
  Random random(shape.Seed);
  std::vector<uint64_t> names;
  names.reserve(static_cast<size_t>(shape.Names));
  std::unordered_set<uint64_t> seen;
  while (names.size() < static_cast<size_t>(shape.Names)) {
    uint64_t word = random.Next();
    if (shape.Crafted) {
      // Equal halves fold to a hash of 0; the half is random, so that the
      // names differ. About one in nine such names has usable bytes.
      const uint64_t half = word >> 32;
      word = NameWithLastProduct(half << 32 | half);
      if (UnkeyedHash(word) != 0) throw std::logic_error("a crafted name missed its hash");
    }
    if (UsableAsName(word) && seen.insert(word).second) names.push_back(word);
  }
  EdgeFile file(path);
  std::string& block = file.block;
  block += "from,to,weight\n";
  char number[24];
  auto append = [&block](uint64_t word) {
    for (int i = 0; i < 8; ++i) block += static_cast<char>(word >> (8 * i));
  };
  for (size_t i = 0; i < names.size(); i += 2) {
    append(names[i]);
    block += ',';
    append(names[(i + 1) % names.size()]);
    block += ',';
    block.append(number, FormatDecimal(static_cast<int64_t>(random.Below(100)), number));
    block += '\n';
    file.LineDone();
  }
  return file.Close();
}

int64_t WriteDistinctTies(const DistinctShape& shape, const std::string& path) {
  const auto names = static_cast<uint64_t>(shape.Names);
  const auto rows = static_cast<uint64_t>(shape.Rows);
  int digits = 1;
  for (uint64_t most = names - 1; most >= 10; most /= 10) ++digits;
  if (shape.Names < 5 || shape.NameLength < 6 || digits > shape.NameLength - 1) {
    throw std::invalid_argument("the names need more bytes");
  }
  // Line r is the tie of name a and name a + d (modulo the names), where a
  // and d - 1 are the remainder and quotient of r' / names, r' being r
  // scrambled. With 1 <= d < names / 2, no two lines join the same names in
  // either order.
  if (rows > names * ((names - 1) / 2)) throw std::invalid_argument("too many rows for the names");
  const uint64_t row_step = rows == 0 ? 1 : Coprime(rows * 5 / 8 + 1, rows);
  const uint64_t name_step = Coprime(names * 3 / 8 + 1, names);
  EdgeFile file(path);
  std::string& block = file.block;
  Random random(shape.Seed);
  block += "from,to,weight\n";
  char number[24];
  auto append_name = [&](uint64_t index) {
    const uint64_t scrambled = index * name_step % names;
    block += 'v';
    block.append(static_cast<size_t>(shape.NameLength - 1), '0');
    char* end = block.data() + block.size();
    for (uint64_t rest = scrambled; rest != 0; rest /= 10) *--end = static_cast<char>('0' + rest % 10);
  };
  for (uint64_t row = 0; row < rows; ++row) {
    const uint64_t r = row * row_step % rows;
    const uint64_t a = r % names;
    const uint64_t b = (a + r / names + 1) % names;
    const bool swap = random.Below(2) == 1;
    append_name(swap ? b : a);
    block += ',';
    append_name(swap ? a : b);
    block += ',';
    block.append(number, FormatDecimal(static_cast<int64_t>(random.Below(100)), number));
    block += '\n';
    file.LineDone();
  }
  return file.Close();
}

}  // namespace rowlink::bench
