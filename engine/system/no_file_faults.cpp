// The side of the seam in file_faults.h that the program links: no file
// operation is made to fail, and nothing is counted.
#include "engine/system/file_faults.h"

namespace rowlink {

int InjectedFault(FileOperation) { return 0; }

bool NoUnnamedFilesSimulated() { return false; }

}  // namespace rowlink
