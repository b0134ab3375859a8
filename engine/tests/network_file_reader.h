// Reads back the files of the network family that a run writes (the
// network, the partition and the vector beside it) for the tests and the
// conversion fuzzer, which compare what they hold rather than take lines
// apart themselves. The syntax is checked strictly as the bytes are read:
//
//   *Vertices <n>[ <n1>]            n vertices, n1 of them of the first mode
//   <k> "<name>"                    one line per vertex, k = 1 to n in order
//   *Edges  or  *Arcs               a section of ties, undirected or directed,
//   *Edges :<r> "<label>"  ...      or one of relation r with its label
//   <from> <to>[ <value>][<rest>]   one line per tie, as many as there are
//
// A partition file and a vector file are "*Vertices <n>" and n lines of one
// number each: a whole number for a partition's class, a decimal number
// (digits, a point and digits, a minus before them) for a vector's value.
// Every line ends with CR LF, the last one too; a lone CR or LF, a quote
// inside a name or label, a count that is no plain decimal (no sign, no
// leading zero), a vertex number out of order, a tie's number outside 1 to
// n, and in a 2-mode network a tie that does not lead from a first-mode
// vertex to a second-mode one, are each a fault. A fault names its line.
//
// Uses nothing of the test framework, so that the fuzzer can link it.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace rowlink::test {

// One tie line.
struct NetworkTie {
  int64_t from = 0;
  int64_t to = 0;
  // The line behind `to`, as written: empty, or a blank and what follows.
  std::string tail;

  // The first word of the tail (the value, when the run writes one), or
  // empty. A value that holds blanks itself ends at its first blank here;
  // the tail has it whole.
  std::string_view Value() const;
  // The tail behind that word, from the blank that ends it (the info
  // cells, when the run writes a value), or empty.
  std::string_view Rest() const;

  bool operator==(const NetworkTie&) const = default;
};

enum class SectionKind { Edges, Arcs };

// A section line and the ties below it.
struct NetworkSection {
  SectionKind kind = SectionKind::Edges;
  std::optional<int64_t> relation;  // r of "*Arcs :r "label""; nothing for "*Arcs"
  std::string label;                // that line's label, without its quotes
  std::vector<NetworkTie> ties;

  bool operator==(const NetworkSection&) const = default;
};

struct Network {
  std::vector<std::string> names;        // names[k - 1] is vertex k's name
  std::optional<int64_t> first_mode;     // n1 of a 2-mode header; nothing for "*Vertices n"
  std::vector<NetworkSection> sections;  // one or more

  int64_t VertexCount() const { return static_cast<int64_t>(names.size()); }
  bool TwoMode() const { return first_mode.has_value(); }
  // 1 or 2; 1 for every vertex under a 1-mode header. `vertex` from 1.
  int ModeOf(int64_t vertex) const { return first_mode && vertex > *first_mode ? 2 : 1; }
  // The first section's ties: all of them, for a network of one section.
  const std::vector<NetworkTie>& Ties() const { return sections.front().ties; }

  bool operator==(const Network&) const = default;
};

// What the bytes held, or why they are no such file.
template <typename File>
struct Reading {
  std::optional<File> file;  // set when the bytes are a well-formed file
  std::string fault;         // else what is wrong, on which line: "line 3: ..."

  explicit operator bool() const { return file.has_value(); }
  // Only on a reading that succeeded.
  const File& operator*() const { return *file; }
  const File* operator->() const { return &*file; }
};

Reading<Network> ReadNetwork(std::string_view bytes);
// The class of each vertex, in vertex order.
Reading<std::vector<int64_t>> ReadPartition(std::string_view bytes);
// The value of each vertex, in vertex order, as written.
Reading<std::vector<std::string>> ReadVector(std::string_view bytes);

// As a failed comparison shows them.
std::ostream& operator<<(std::ostream& out, const NetworkTie& tie);
std::ostream& operator<<(std::ostream& out, SectionKind kind);
std::ostream& operator<<(std::ostream& out, const NetworkSection& section);

}  // namespace rowlink::test
