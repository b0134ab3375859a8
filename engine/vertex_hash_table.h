// The registry of the vertices of one mode: from names to vertex numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rowlink {

// Gives every distinct name a vertex number, 1, 2, 3, ... in the order in
// which the names first appear. Names are compared after the letters a to z
// have been folded to A to Z and no other byte: "anna", "ANNA" and "Anna" are
// one vertex, "é" and "É" are two.
//
// An open-addressing hash table whose slots point into an arena of the
// folded names. A lookup folds and hashes the name once and, in the usual
// case, touches one slot and one stored name; the cost does not grow with
// the number of vertices. Memory is the arena (each distinct name once, plus
// a length) and 16 bytes per slot at a load of at most 70 %; releasing it
// is a handful of frees, whatever the names.
class VertexHashTable {
 public:
  struct Entry {
    int32_t Number;  // the vertex number, from 1
    bool IsNew;      // the name was registered by this call
  };

  VertexHashTable();

  // The number of `name`'s vertex; registers the name as the next vertex
  // when no name equal to it after folding is known yet.
  Entry FindOrAdd(std::string_view name);

  // How many vertices are registered.
  int32_t Size() const { return size_; }

 private:
  struct Slot {
    const char* key;  // length (size_t, unaligned) and folded bytes; null: free
    uint32_t hash;
    int32_t number;
  };

  std::string_view Fold(std::string_view name);
  const char* StoreKey(std::string_view folded);
  void Grow();

  std::vector<Slot> slots_;
  size_t mask_;
  int32_t size_ = 0;
  std::string folded_;  // scratch for the folded name of the current lookup
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* chunk_next_ = nullptr;
  size_t chunk_left_ = 0;
};

}  // namespace rowlink
