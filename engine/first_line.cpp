#include "engine/first_line.h"

#include "engine/file_io.h"
#include "engine/line_reader.h"

namespace rowlink {

FirstLine ReadFirstLine(const std::string& path) {
  FirstLine first;
  if (!FileExists(path)) return first;
  // Opening a pipe would wait for a writer, and reading it would take the
  // lines that the run needs.
  if (!IsRegularFile(path)) {
    first.Status = FirstLine::Special;
    return first;
  }
  InputFileSource input(path);
  // A small block: only the first line is wanted; the reader grows the
  // buffer for a longer one.
  LineReader reader(input, LineRules{}, 4096);
  std::span<char> line;
  if (!reader.ReadLine(line)) {
    first.Status = FirstLine::Empty;
    return first;
  }
  first.Status = FirstLine::Read;
  first.Text.assign(line.data(), line.size());
  return first;
}

}  // namespace rowlink
