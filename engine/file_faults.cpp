/*
 * Keeps one process-wide fault record: a call count per kind of operation and one armed fault;
 * arming or clearing resets every count.
 */
#include "engine/file_faults.h"

namespace rowlink {
namespace {

struct Faults {
  int counts[kFileOperationKinds] = {};
  FileOperation operation = FileOperation::Open;
  int nth = 0;  // 0: nothing to inject
  int error = 0;
};

Faults g_faults;

}  // namespace

void InjectFileFault(FileOperation operation, int nth, int error) {
  g_faults = Faults{};
  g_faults.operation = operation;
  g_faults.nth = nth;
  g_faults.error = error;
}

void ClearFileFaults() { g_faults = Faults{}; }

int FileOperationCount(FileOperation operation) {
  return g_faults.counts[static_cast<int>(operation)];
}

int InjectedFault(FileOperation operation) {
  // Counting comes before the check, so an nth of 1 fails the very next call; later calls pass nth
  // and never fail again.
  const int count = ++g_faults.counts[static_cast<int>(operation)];
  return g_faults.nth != 0 && operation == g_faults.operation && count == g_faults.nth
             ? g_faults.error
             : 0;
}

}  // namespace rowlink
