// Generated edge lists for the benchmark: seeded, so every run measures the
// same bytes, and written at disk speed.
#pragma once

#include <cstdint>
#include <string>

namespace rowlink::bench {

struct WorkloadShape {
  int64_t Rows = 1000;        // data lines, behind one header line
  int64_t Names = 100;        // distinct names to draw the two ends from
  int NameLength = 10;        // bytes per name (at least 6)
  char Separator = ',';
  bool TwoMode = false;       // draw the second column from a set of its own
  bool InfoColumns = false;   // two further columns behind the value
  uint64_t Seed = 1;
};

// Writes the edge list to `path`: a header line, then `Rows` lines of
// "<name><sep><name><sep><value>[<sep><info><sep><info>]" with LF line ends.
// Every name has exactly `NameLength` bytes. Returns the file's size.
int64_t WriteWorkload(const WorkloadShape& shape, const std::string& path);

// A hash flood: `Names` distinct names of 8 bytes, each once, two to a line
// ("<name>,<name>,<value>" behind a header line, the last name paired with
// the first when the count is odd). Crafted names all have one hash under
// the registry's hash as it was before it took a key drawn at random per
// run, so they all chose one slot of the table; random names are drawn from
// the same bytes, as the same input without the attack. Returns the file's
// size.
struct FloodShape {
  int64_t Names = 1000;
  bool Crafted = true;
  uint64_t Seed = 1;
};
int64_t WriteFlood(const FloodShape& shape, const std::string& path);

// Ties that are all distinct, for measuring what merging keeps of each: `Rows`
// lines "<name>,<name>,<value>" behind a header line, no two of them joining
// the same two names in either order, and no loops. The names are "v" and
// decimal digits, `NameLength` bytes in all (at least 6, and room for the
// digits of `Names - 1`), drawn from `Names` names; the lines come in a
// scrambled order and either end may stand first. `Rows` must be at most
// Names * ((Names - 1) / 2). Returns the file's size.
struct DistinctShape {
  int64_t Rows = 1000;
  int64_t Names = 100;
  int NameLength = 10;
  uint64_t Seed = 1;
};
int64_t WriteDistinctTies(const DistinctShape& shape, const std::string& path);

}  // namespace rowlink::bench
