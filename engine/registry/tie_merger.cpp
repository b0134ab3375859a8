#include "engine/registry/tie_merger.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <utility>

#include "engine/reading/value_cell.h"
#include "engine/registry/decimal_mean.h"
#include "engine/text.h"

namespace rowlink {
namespace {

constexpr size_t kInitialSlots = 1024;

// The table grows by half when it would be more than four fifths full, so
// that it stays at least 53 % full: with 4-byte slots that is 5 to 7.5
// bytes a tie, where doubling would go up to 10. Linear probing at 80 %
// still finds most pairs within the cache line it starts in.
size_t GrowAt(size_t slots) { return slots / 5 * 4; }
// The slot bits that an index plus one up to `most` needs; the rest hold hash bits.
uint32_t IndexMask(size_t most) {
  const auto bits = static_cast<int>(std::bit_width(static_cast<uint64_t>(most)));
  return bits >= 32 ? 0xffffffffu : (uint32_t{1} << bits) - 1;
}
size_t Grown(size_t slots) { return slots + slots / 2; }

// A cell that is a whole number of at most 18 digits, with an optional sign
// and nothing else: most value cells, and no cell that ReadValueCell
// refuses or reads as another number.
bool ReadWhole(std::string_view cell, int64_t& whole) {
  size_t i = 0;
  const bool negative = !cell.empty() && cell[0] == '-';
  if (!cell.empty() && (cell[0] == '-' || cell[0] == '+')) i = 1;
  if (cell.size() == i || cell.size() - i > 18) return false;
  int64_t magnitude = 0;
  for (; i < cell.size(); ++i) {
    const unsigned digit = static_cast<unsigned char>(cell[i]) - unsigned{'0'};
    if (digit > 9) return false;
    magnitude = magnitude * 10 + digit;
  }
  whole = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

template <class Value, uint32_t kSize>
void TieMerger::Chunks<Value, kSize>::Reserve(uint32_t index) {
  if (index % kSize != 0 || index / kSize < chunks_.size()) return;
  // The chunk is made first: should the list fail to grow, it goes again.
  auto chunk = std::make_unique_for_overwrite<Value[]>(kSize);
  chunks_.push_back(std::move(chunk));
}

TieMerger::Kept TieMerger::KeptFor(MergeWay way, ValueKind values) {
  switch (values) {
    case ValueKind::NoValue:
      return Kept::Nothing;
    case ValueKind::ConstantOne:
      // Every value is 1: its sum is the count, and every other way (a
      // mean too) gives 1.
      return way == MergeWay::Sum || way == MergeWay::Count ? Kept::Count : Kept::Nothing;
    case ValueKind::FromColumn:
      return way == MergeWay::Count ? Kept::Count : Kept::Number;
  }
  return Kept::Nothing;
}

TieMerger::TieMerger(NetworkKind kind, MergeWay way, ValueKind values, DecimalMarks marks,
                     uint32_t largest_count_in_place)
    : kind_(kind),
      way_(way),
      values_(values),
      marks_(marks),
      largest_count_in_place_(std::min<uint32_t>(largest_count_in_place, 0xfffffffe)),
      kept_(KeptFor(way, values)),
      counted_(way == MergeWay::Mean && kept_ == Kept::Number),
      hash_(KeyedHash::Drawn()),
      slot_block_(kInitialSlots * sizeof(Slot)),
      slots_(reinterpret_cast<Slot*>(slot_block_.Data())),
      slot_count_(kInitialSlots),
      grow_at_(GrowAt(kInitialSlots)),
      index_mask_(IndexMask(grow_at_)) {}

// Two products, each of two words that a key enters, as the vertex
// registry hashes a name of up to 16 bytes (KeyedHash::OfPair): the first
// mixes the two vertex numbers, the second the halves of the first.
uint64_t TieMerger::Hash(Key key) const { return hash_.OfPair(key.first, key.second); }

void TieMerger::Place(uint32_t index, uint64_t hash) {
  size_t i = Home(hash);
  while (slots_[i] != 0) {
    if (++i == slot_count_) i = 0;
  }
  slots_[i] = SlotOf(index, hash);
}

TieMerger::Tie TieMerger::Add(int32_t first, int32_t second, std::string_view value) {
  const Key key = Pair(first, second);
  const uint64_t hash = Hash(key);
  const uint32_t hash_bits = SlotOf(0, hash) & ~index_mask_;
  for (size_t i = Home(hash);; i = i + 1 == slot_count_ ? 0 : i + 1) {
    const Slot slot = slots_[i];
    if (slot == 0) break;
    if ((slot & ~index_mask_) != hash_bits) continue;
    const uint32_t index = (slot & index_mask_) - 1;
    if (pairs_[index] == key) {
      return Tie{MergeInto(index, value), index};
    }
  }

  // A new distinct tie. Whatever may fail comes before anything changes
  // that a caller could see: the cell, the room for the pair and the value,
  // the table's growth. A chunk made for a tie that then fails is used by
  // the next one.
  Number number;
  bool is_decimal = false;
  std::optional<BigDecimal> big;  // a value that outgrows a Decimal
  if (kept_ == Kept::Number && !ReadWhole(value, number.whole)) {
    const ValueCell read = ReadValueCell(value, marks_);
    if (read.Kind != ValueCellKind::Number) return Tie{TieKind::NotNumber, 0};
    if (const std::optional<Decimal> small = Decimal::FromParts(read.Number)) {
      number.decimal = *small;
    } else {
      big = BigDecimal::FromParts(read.Number);
      if (!big) return Tie{TieKind::TooLong, 0};
    }
    is_decimal = true;
  }
  if (size_ == kMaxTies) throw std::bad_alloc();
  const uint32_t index = size_;
  pairs_.Reserve(index);
  if (kept_ == Kept::Count || counted_) counts_.Reserve(index);
  if (kept_ == Kept::Number) {
    numbers_.Reserve(index);
    if (index % 64 == 0) decimal_bits_.Reserve(index / 64);
    if (big) MakeRoomForBig(index);
  }
  if (size_ + size_t{1} > grow_at_) Grow();
  pairs_[index] = key;
  if (kept_ == Kept::Count || counted_) counts_[index] = 1;
  if (kept_ == Kept::Number) {
    numbers_[index] = number;
    uint64_t& bits = decimal_bits_[index / 64];
    if (index % 64 == 0) bits = 0;
    bits |= uint64_t{is_decimal} << (index % 64);
    if (big) KeepBig(index, std::move(*big));
  }
  Place(index, hash);
  ++size_;
  return Tie{TieKind::First, index};
}

TieMerger::TieKind TieMerger::MergeInto(uint32_t index, std::string_view cell) {
  switch (kept_) {
    case Kept::Nothing:
      return TieKind::Duplicate;
    case Kept::Count:
      CountOneMore(index);
      return TieKind::Duplicate;
    case Kept::Number:
      break;
  }
  if (!counted_) return MergeNumber(index, cell);
  // The count first, as it may throw; taken back when the cell is not merged.
  CountOneMore(index);
  TieKind merged;
  try {
    merged = MergeNumber(index, cell);
  } catch (...) {
    CountOneLess(index);
    throw;
  }
  if (merged != TieKind::Duplicate) CountOneLess(index);
  return merged;
}

TieMerger::TieKind TieMerger::MergeNumber(uint32_t index, std::string_view cell) {
  int64_t whole_value = 0;
  const bool whole = ReadWhole(cell, whole_value);
  if (whole && !IsDecimal(index)) {
    int64_t& kept = numbers_[index].whole;
    switch (way_) {
      case MergeWay::Sum:
      case MergeWay::Mean:
        // A sum beyond 64 bits goes on as a Decimal.
        if (int64_t sum; !__builtin_add_overflow(kept, whole_value, &sum)) {
          kept = sum;
          return TieKind::Duplicate;
        }
        break;
      case MergeWay::Max:
        kept = std::max(kept, whole_value);
        return TieKind::Duplicate;
      case MergeWay::Min:
        kept = std::min(kept, whole_value);
        return TieKind::Duplicate;
      case MergeWay::Count:
      case MergeWay::First:
        return TieKind::Duplicate;
    }
  }
  // Off the way of most cells: a Decimal, if one holds the value.
  std::optional<Decimal> small;
  if (whole) {
    small = Decimal::FromWhole(whole_value);
  } else {
    const ValueCell read = ReadValueCell(cell, marks_);
    if (read.Kind != ValueCellKind::Number) return TieKind::NotNumber;
    small = Decimal::FromParts(read.Number);
    if (!small) {
      if (!BigDecimal::Holds(read.Number)) return TieKind::TooLong;
      if (way_ != MergeWay::First) MergeBig(index, *BigDecimal::FromParts(read.Number));
      return TieKind::Duplicate;
    }
  }
  // The first way keeps its value and only needs to know that this one is
  // a number too.
  if (way_ == MergeWay::First) return TieKind::Duplicate;
  if (!(IsDecimal(index) && IsBig(index))) {
    Decimal& kept = IsDecimal(index) ? numbers_[index].decimal : ToDecimal(index);
    switch (way_) {
      case MergeWay::Sum:
      case MergeWay::Mean:
        // A sum that a Decimal cannot hold goes on as a BigDecimal.
        if (kept.Add(*small)) return TieKind::Duplicate;
        break;
      case MergeWay::Max:
        if (Compare(*small, kept) > 0) kept = *small;
        return TieKind::Duplicate;
      case MergeWay::Min:
        if (Compare(*small, kept) < 0) kept = *small;
        return TieKind::Duplicate;
      case MergeWay::Count:
      case MergeWay::First:
        return TieKind::Duplicate;
    }
  }
  MergeBig(index, BigDecimal::FromDecimal(*small));
  return TieKind::Duplicate;
}

void TieMerger::MergeBig(uint32_t index, BigDecimal value) {
  BigDecimal& kept = ToBig(index);
  switch (way_) {
    case MergeWay::Sum:
    case MergeWay::Mean:
      kept.Add(value);
      break;
    case MergeWay::Max:
      if (Compare(value, kept) > 0) kept = std::move(value);
      break;
    case MergeWay::Min:
      if (Compare(value, kept) < 0) kept = std::move(value);
      break;
    case MergeWay::Count:
    case MergeWay::First:
      break;
  }
}

Decimal& TieMerger::ToDecimal(uint32_t index) {
  Number& number = numbers_[index];
  number.decimal = Decimal::FromWhole(number.whole);
  decimal_bits_[index / 64] |= uint64_t{1} << (index % 64);
  return number.decimal;
}

BigDecimal& TieMerger::ToBig(uint32_t index) {
  Number& number = numbers_[index];
  if (IsDecimal(index) && IsBig(index)) return bigs_[number.big];
  BigDecimal big = IsDecimal(index) ? BigDecimal::FromDecimal(number.decimal)
                                    : BigDecimal::FromWhole(number.whole);
  MakeRoomForBig(index);
  decimal_bits_[index / 64] |= uint64_t{1} << (index % 64);
  return KeepBig(index, std::move(big));
}

void TieMerger::MakeRoomForBig(uint32_t index) {
  // Both may throw; neither changes what the merger holds.
  if (big_bits_.size() <= index / 64) big_bits_.resize(index / 64 + 1, 0);
  bigs_.reserve(bigs_.size() + 1);
}

BigDecimal& TieMerger::KeepBig(uint32_t index, BigDecimal&& number) {
  numbers_[index].big = static_cast<uint32_t>(bigs_.size());
  bigs_.push_back(std::move(number));
  big_bits_[index / 64] |= uint64_t{1} << (index % 64);
  return bigs_.back();
}

void TieMerger::CountOneMore(uint32_t index) {
  uint32_t& count = counts_[index];
  if (count < largest_count_in_place_) {
    ++count;
    return;
  }
  // Counts beyond 32 bits come from billions of lines of one tie, a file of
  // tens of gigabytes: rare enough for a map beside the chunks.
  if (count == largest_count_in_place_) {
    large_counts_.emplace(index, uint64_t{count} + 1);  // may throw; nothing changed then
    count = largest_count_in_place_ + 1;
    return;
  }
  ++large_counts_[index];
}

void TieMerger::CountOneLess(uint32_t index) {
  uint32_t& count = counts_[index];
  if (count <= largest_count_in_place_) {
    --count;
    return;
  }
  const auto large = large_counts_.find(index);
  if (--large->second > largest_count_in_place_) return;
  // Back within the count in place.
  large_counts_.erase(large);
  count = largest_count_in_place_;
}

uint64_t TieMerger::CountOf(uint32_t index) const {
  const uint32_t in_place = counts_[index];
  return in_place <= largest_count_in_place_ ? in_place : large_counts_.at(index);
}

void TieMerger::Grow() {
  const size_t count = Grown(slot_count_);
  // Slot numbers stay below 2^32, where the home slot's product leaves them.
  if (count > 0xffffffffu || count > SIZE_MAX / sizeof(Slot)) throw std::bad_alloc();
  HugeBlock old_block = std::exchange(slot_block_, HugeBlock(count * sizeof(Slot)));
  slots_ = reinterpret_cast<Slot*>(slot_block_.Data());
  slot_count_ = count;
  grow_at_ = GrowAt(count);
  index_mask_ = IndexMask(grow_at_);
  // The pairs in index order: read one after the other, not at random as
  // the old table would be.
  for (uint32_t index = 0; index < size_; ++index) Place(index, Hash(pairs_[index]));
}

void TieMerger::ReleasePairs() {
  slot_block_ = HugeBlock();
  slots_ = nullptr;
  slot_count_ = 0;
  grow_at_ = 0;
  pairs_.Clear();
}

std::string_view TieMerger::Value(uint32_t index) {
  switch (kept_) {
    case Kept::Nothing:
      return values_ == ValueKind::NoValue ? std::string_view() : std::string_view("1");
    case Kept::Count:
      return std::string_view(
          text_, FormatDecimal(static_cast<int64_t>(CountOf(index)), text_) - text_);
    case Kept::Number: {
      std::string_view number;
      if (!IsDecimal(index)) {
        number = std::string_view(text_, FormatDecimal(numbers_[index].whole, text_) - text_);
      } else if (IsBig(index)) {
        big_text_.clear();
        bigs_[numbers_[index].big].AppendText(big_text_);
        number = big_text_;
      } else {
        number = std::string_view(text_, numbers_[index].decimal.Format(text_) - text_);
      }
      if (!counted_) return number;
      mean_text_.clear();
      AppendMean(number, CountOf(index), mean_text_);
      return mean_text_;
    }
  }
  return std::string_view();
}

size_t TieMerger::AllocatedBytes() const {
  size_t bigs = big_bits_.capacity() * sizeof(uint64_t) + bigs_.capacity() * sizeof(BigDecimal) +
                big_text_.capacity() + mean_text_.capacity();
  for (const BigDecimal& big : bigs_) bigs += big.AllocatedBytes();
  return slot_block_.Size() + pairs_.AllocatedBytes() + counts_.AllocatedBytes() +
         numbers_.AllocatedBytes() + decimal_bits_.AllocatedBytes() + bigs +
         large_counts_.size() * (sizeof(uint32_t) + sizeof(uint64_t));
}

size_t TieMerger::LongestProbe() const {
  size_t longest = 0;
  for (size_t i = 0; i < slot_count_; ++i) {
    const Slot slot = slots_[i];
    if (slot == 0) continue;
    const size_t home = Home(Hash(pairs_[(slot & index_mask_) - 1]));
    longest = std::max(longest, i >= home ? i - home : i + slot_count_ - home);
  }
  return longest;
}

}  // namespace rowlink
