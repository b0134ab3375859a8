// Merging duplicate ties: which ties of a run join two vertices that an
// earlier tie already joined, and the value that each distinct tie gets
// from all of its ties.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/conversion_settings.h"
#include "engine/keyed_hash.h"
#include "engine/registry/big_decimal.h"
#include "engine/registry/decimal_value.h"
#include "engine/system/huge_pages.h"

namespace rowlink {

// How the ties of one pair of vertices become one tie's value.
enum class MergeWay {
  Sum,    // the sum of the values
  Mean,   // the sum divided by the number of ties (engine/registry/decimal_mean.h)
  Count,  // the number of ties
  Max,    // the largest value
  Min,    // the smallest value
  First,  // the first tie's value
};

// The way that a run's DuplicateTies asks for; not for KeepAll.
inline MergeWay MergeWayOf(DuplicateTies duplicates) {
  switch (duplicates) {
    case DuplicateTies::Mean: return MergeWay::Mean;
    case DuplicateTies::Count: return MergeWay::Count;
    case DuplicateTies::Max: return MergeWay::Max;
    case DuplicateTies::Min: return MergeWay::Min;
    case DuplicateTies::First: return MergeWay::First;
    case DuplicateTies::KeepAll:
    case DuplicateTies::Sum: break;
  }
  return MergeWay::Sum;
}

// Which ties join the same vertices.
enum class NetworkKind {
  Undirected,  // 1-mode: a–b and b–a
  Directed,    // 1-mode: a→b only; b→a is another tie
  TwoMode,     // a first-mode vertex and a second-mode one, each numbered within its mode
};

inline NetworkKind NetworkKindOf(const ConversionSettings& settings) {
  if (settings.TwoMode) return NetworkKind::TwoMode;
  return settings.Undirected ? NetworkKind::Undirected : NetworkKind::Directed;
}

// Takes a run's ties in input order and tells of each whether it is the
// first of its pair of vertices, giving each first one the next distinct
// index, 0, 1, 2, ..., or a duplicate of an earlier one; meanwhile it
// merges the values of each pair's ties as its way says. Afterwards Value
// gives the text to write for each distinct tie.
//
// The values, by the run's ValueKind:
// - FromColumn: each tie's value cell, read by ReadValueCell
//   (engine/reading/value_cell.h), and merged exactly however long it is. With Sum,
//   Mean, Max, Min and First every tie's cell must be a number that a
//   BigDecimal holds, later ones too, so that a column of something else is
//   found wherever it starts; Count reads no cell. Mean keeps the exact sum
//   and the count, and divides only in Value.
// - ConstantOne: every tie has the value 1, so Sum and Count give the
//   number of ties and the others give 1.
// - NoValue: the ties have no value part, and merging only drops the
//   duplicates.
//
// Memory grows with the distinct ties only, and stays within 16 bytes a
// distinct tie before the values: the pairs of vertex numbers, 8 bytes a
// tie, in chunks in index order that are never moved; and an
// open-addressing table (linear probing, kept from 53 % to 80 % full) of
// 4-byte slots, each an index into the pairs and as many bits of the
// pair's hash as the indices leave free, so that most slots of other pairs
// are passed over without reading their pair: 5 to 7.5 bytes a tie. The
// values then come in chunks, in index order: 4 bytes a tie for Sum with
// ConstantOne and for Count, 16 (a Decimal, or a whole number while every
// value of the tie is one, with a bit a tie that tells which) for Sum, Max,
// Min and First with FromColumn, both (20 bytes) for Mean with FromColumn,
// and nothing otherwise. Only a tie whose
// value outgrows a Decimal takes more: its 16 bytes then hold the place of
// a BigDecimal in a list beside them (40 bytes on a 64-bit system, 24 on a
// 32-bit one, and 4 bytes for each 9 digits), and a bit a tie up to the
// highest such tie tells them apart. While the table grows, the old
// one and the new one, 1.5 times its size, are held for a moment. A tie
// allocates nothing but when the table grows or a chunk is full. When
// memory runs out, Add throws std::bad_alloc and the merger is as it was
// before the call; so it is when it would hold more than kMaxTies
// distinct ties.
//
// Where the table places a pair depends on a key drawn at random for each
// merger, so that an input cannot choose pairs that collide; the indices
// and values never depend on it. Not thread-safe: one thread feeds it.
class TieMerger {
 public:
  enum class TieKind {
    First,      // the first tie of its pair: a new distinct tie
    Duplicate,  // a later tie of a pair seen before
    NotNumber,  // its value cell is no number; the merger took nothing from it
    TooLong,    // its value cell is a number that reaches beyond
                // BigDecimal::kMaxPlaces; the merger took nothing from it
  };
  struct Tie {
    TieKind Kind;
    uint32_t Index;  // First and Duplicate: the distinct tie's index; else
                     // of no meaning
  };

  static constexpr uint32_t kMaxTies = 0xfffffffe;

  // `marks` says how value cells are read. A count above
  // `largest_count_in_place` is kept apart from the others' 32 bits;
  // tests lower it to reach that without four billion ties.
  TieMerger(NetworkKind kind, MergeWay way, ValueKind values,
            DecimalMarks marks = DecimalMarks::Point,
            uint32_t largest_count_in_place = 0xfffffffe);
  TieMerger(const TieMerger&) = delete;
  TieMerger& operator=(const TieMerger&) = delete;

  // Asks the processor to fetch the slot where the lookup of the pair
  // starts, for an Add that follows a few ties later.
  void Prefetch(int32_t first, int32_t second) const {
#if defined(__GNUC__) || defined(__clang__)
    if (slots_ != nullptr) __builtin_prefetch(&slots_[Home(Hash(Pair(first, second)))]);
#else
    (void)first;
    (void)second;
#endif
  }

  // The second step for the same pair, a few ties before its Add and some
  // after its Prefetch: reads the slot where the lookup starts, fetched by
  // then, and when it may hold the pair asks for the pair and its value.
  void PrefetchEntry(int32_t first, int32_t second) const {
#if defined(__GNUC__) || defined(__clang__)
    if (slots_ == nullptr) return;
    const uint64_t hash = Hash(Pair(first, second));
    const Slot slot = slots_[Home(hash)];
    if (slot == 0 || (slot & ~index_mask_) != (SlotOf(0, hash) & ~index_mask_)) return;
    const uint32_t index = (slot & index_mask_) - 1;
    __builtin_prefetch(&pairs_[index]);
    if (kept_ == Kept::Count) __builtin_prefetch(&counts_[index]);
    if (kept_ == Kept::Number) __builtin_prefetch(&numbers_[index]);
#else
    (void)first;
    (void)second;
#endif
  }

  // Takes the next tie of the input: the vertex numbers of its ends (from 1;
  // in a 2-mode network the second is numbered within its mode) and its
  // value cell, which is read only when the values come from a column and
  // the way needs them. The view need not outlive the call. Throws
  // std::bad_alloc, see above. Not after ReleasePairs.
  Tie Add(int32_t first, int32_t second, std::string_view value);

  // How many distinct ties there are.
  uint32_t Size() const { return size_; }

  // Frees the table and the pairs, which Value does not need, so that the
  // second pass of a run holds only the values.
  void ReleasePairs();

  // The text of the merged value of distinct tie `index` (below Size()), as
  // the tie line shows it behind a blank: the number without trailing zeros,
  // never in exponent form; empty when the ties have no value part. The
  // view lasts until the next call.
  std::string_view Value(uint32_t index);

  // What the merger has allocated, in bytes; for tests.
  size_t AllocatedBytes() const;
  // The longest way, in slots, from the slot where a pair's lookup starts
  // to the slot that holds it: small for any pairs unless their hashes
  // collide. Reads the whole table; for tests.
  size_t LongestProbe() const;

 private:
  // A slot of the table: 0 when free, else the distinct tie's index plus
  // one in the low `index_bits_` bits and hash bits above them.
  using Slot = uint32_t;
  struct Key {
    uint32_t first, second;
    bool operator==(const Key&) const = default;
  };
  // The values of the distinct ties in index order, in chunks that are
  // never moved.
  template <class Value, uint32_t kSize = 1 << 14>
  class Chunks {
   public:
    Value& operator[](uint32_t index) { return chunks_[index / kSize][index % kSize]; }
    const Value& operator[](uint32_t index) const {
      return chunks_[index / kSize][index % kSize];
    }
    // Makes room for value `index`, the one behind the last; may throw
    // std::bad_alloc, and then changes nothing.
    void Reserve(uint32_t index);
    size_t AllocatedBytes() const {
      return chunks_.size() * kSize * sizeof(Value) + chunks_.capacity() * sizeof(chunks_[0]);
    }
    void Clear() { std::vector<std::unique_ptr<Value[]>>().swap(chunks_); }

   private:
    std::vector<std::unique_ptr<Value[]>> chunks_;
  };
  // What the merger keeps of each distinct tie's value.
  enum class Kept { Nothing, Count, Number };
  static Kept KeptFor(MergeWay way, ValueKind values);

  Key Pair(int32_t first, int32_t second) const {
    const auto a = static_cast<uint32_t>(first), b = static_cast<uint32_t>(second);
    if (kind_ == NetworkKind::Undirected && b < a) return Key{b, a};
    return Key{a, b};
  }
  // 64 bits: the high half chooses the home slot, the low half gives the
  // slot's hash bits, so that pairs that share a stretch of the table still
  // differ in those.
  uint64_t Hash(Key key) const;
  size_t Home(uint64_t hash) const {
    return static_cast<size_t>(((hash >> 32) * slot_count_) >> 32);
  }
  // The slot that holds `index`, whose pair has `hash`, in the current table.
  Slot SlotOf(uint32_t index, uint64_t hash) const {
    return (index + 1) | (static_cast<uint32_t>(hash) & ~index_mask_);
  }
  // Stores `index` in the first free slot from its pair's home.
  void Place(uint32_t index, uint64_t hash);
  void Grow();
  // Merges a duplicate's cell into distinct tie `index`: Duplicate, or
  // NotNumber or TooLong for a cell that a merge does not take.
  TieKind MergeInto(uint32_t index, std::string_view cell);
  // The same for a kept number, without the count of a mean.
  TieKind MergeNumber(uint32_t index, std::string_view cell);
  // Merges `value` into distinct tie `index`, which then keeps a BigDecimal.
  void MergeBig(uint32_t index, BigDecimal value);
  // Numbers: whether distinct tie `index` keeps a Decimal, or a BigDecimal,
  // not a whole number.
  bool IsDecimal(uint32_t index) const {
    return (decimal_bits_[index / 64] >> (index % 64) & 1) != 0;
  }
  // Numbers: whether distinct tie `index`, which IsDecimal, keeps a BigDecimal.
  bool IsBig(uint32_t index) const {
    return index / 64 < big_bits_.size() && (big_bits_[index / 64] >> (index % 64) & 1) != 0;
  }
  // Makes the whole number kept for `index` a Decimal of the same value.
  Decimal& ToDecimal(uint32_t index);
  // Makes the number kept for `index` a BigDecimal of the same value, if it
  // is none. May throw std::bad_alloc, and then changes nothing.
  BigDecimal& ToBig(uint32_t index);
  // Makes room for one more BigDecimal, kept for `index`; changes nothing
  // that a caller could see.
  void MakeRoomForBig(uint32_t index);
  // Keeps `number` for `index` as its BigDecimal; after MakeRoomForBig.
  BigDecimal& KeepBig(uint32_t index, BigDecimal&& number);
  void CountOneMore(uint32_t index);
  // Takes back the last CountOneMore of `index`.
  void CountOneLess(uint32_t index);
  uint64_t CountOf(uint32_t index) const;

  const NetworkKind kind_;
  const MergeWay way_;
  const ValueKind values_;
  const DecimalMarks marks_;
  const uint32_t largest_count_in_place_;
  const Kept kept_;
  // A mean of kept numbers: their count is kept beside them.
  const bool counted_;
  const KeyedHash hash_;  // its keys drawn for this merger

  HugeBlock slot_block_;
  Slot* slots_;
  size_t slot_count_;
  size_t grow_at_;  // the table grows when it would hold more ties
  uint32_t index_mask_;  // the bits of a slot that hold the index plus one
  uint32_t size_ = 0;

  Chunks<Key> pairs_;

  Chunks<uint32_t> counts_;
  // A kept number: whole while every value merged into it was a whole
  // number of at most 18 digits and their sum stays within 64 bits, which
  // spares most ties Decimal's arithmetic; else a Decimal.
  union Number {
    int64_t whole;
    Decimal decimal;
    uint32_t big;  // the place of its BigDecimal in bigs_
    Number() : whole(0) {}
  };
  Chunks<Number> numbers_;
  // A bit for each number, 64 to a word: set when it is a Decimal.
  // Chunks of as many ties as the values' chunks hold.
  Chunks<uint64_t, (1 << 14) / 64> decimal_bits_;
  // A bit for each number up to the highest that is a BigDecimal, 64 to a
  // word: set when it is one. Empty while none is.
  std::vector<uint64_t> big_bits_;
  std::vector<BigDecimal> bigs_;
  // Counts above largest_count_in_place_, by index; the count in place
  // then stays at its largest.
  std::unordered_map<uint32_t, uint64_t> large_counts_;
  char text_[Decimal::kMaxTextBytes];
  std::string big_text_;   // Value's text of a BigDecimal
  std::string mean_text_;  // Value's text of a mean
};

}  // namespace rowlink
