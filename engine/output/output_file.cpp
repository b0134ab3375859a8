// What both systems' network files share: a commit is a move and the flush
// of what it changed, and two files commit together move by move.
#include "engine/output/output_file.h"

namespace rowlink {

void OutputFile::Commit() {
  Move();
  FlushMove();
}

void CommitTogether(std::span<OutputFile* const> files) {
  for (OutputFile* file : files) file->Prepare();
  for (OutputFile* file : files) file->Move();
  for (OutputFile* file : files) file->FlushMove();
}

}  // namespace rowlink
