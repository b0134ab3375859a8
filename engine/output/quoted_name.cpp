#include "engine/output/quoted_name.h"

namespace rowlink {

bool MakeNameWritable(std::span<char>& name) {
  char* const begin = name.data();
  char* const end = begin + name.size();
  // Most names have nothing to change: they are not written over.
  char* const first = FindNameChange(begin, end);
  if (first == end) return false;
  bool changed = false;
  char* out = first;
  for (const char* in = first; in != end; ++in) {
    char c = *in;
    switch (c) {
      case '"':
        c = '\'';
        break;
      case '\r':
        if (in + 1 != end && in[1] == '\n') ++in;  // CR LF is one line break
        c = ' ';
        break;
      case '\n':
      case '\t':
        c = ' ';
        break;
      default:
        *out++ = c;
        continue;
    }
    changed = true;
    *out++ = c;
  }
  name = name.first(static_cast<size_t>(out - begin));
  return changed;
}

}  // namespace rowlink
