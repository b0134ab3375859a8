// What both systems' network files share: a commit is a move and the flush
// of what it changed, and two files commit together move by move.
#include "engine/output/output_file.h"

namespace rowlink {

void OutputFile::Commit() {
  Move();
  FlushMove();
}

void CommitTogether(OutputFile* first, OutputFile* second) {
  if (first) first->Prepare();
  if (second) second->Prepare();
  if (first) first->Move();
  if (second) second->Move();
  if (first) first->FlushMove();
  if (second) second->FlushMove();
}

}  // namespace rowlink
