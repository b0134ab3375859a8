// The seam of the test programs (see file_faults.h).
#include "engine/system/file_faults.h"

#include <atomic>

namespace rowlink {
namespace {

// The fault to inject is set while no run goes on, and only read during one;
// the counts may be bumped by several threads of a run at once.
struct Faults {
  std::atomic<int> counts[kFileOperationKinds] = {};
  FileOperation operation = FileOperation::Open;
  int nth = 0;  // 0: nothing to inject
  int error = 0;
};

Faults g_faults;
std::atomic<bool> g_no_unnamed_files{false};

void Reset(FileOperation operation, int nth, int error) {
  for (std::atomic<int>& count : g_faults.counts) count.store(0, std::memory_order_relaxed);
  g_faults.operation = operation;
  g_faults.nth = nth;
  g_faults.error = error;
}

}  // namespace

const char* FileOperationName(FileOperation operation) {
  static constexpr const char* kNames[kFileOperationKinds] = {
      "open",   "read",        "write",  "sync",     "keep",
      "rename", "sync folder", "remove", "write out", "reserve"};
  return kNames[static_cast<int>(operation)];
}

void InjectFileFault(FileOperation operation, int nth, int error) { Reset(operation, nth, error); }

void ClearFileFaults() { Reset(FileOperation::Open, 0, 0); }

int FileOperationCount(FileOperation operation) {
  return g_faults.counts[static_cast<int>(operation)].load(std::memory_order_relaxed);
}

int InjectedFault(FileOperation operation) {
  const int count =
      g_faults.counts[static_cast<int>(operation)].fetch_add(1, std::memory_order_relaxed) + 1;
  return g_faults.nth != 0 && operation == g_faults.operation && count == g_faults.nth
             ? g_faults.error
             : 0;
}

void SimulateNoUnnamedFiles(bool simulate) { g_no_unnamed_files.store(simulate); }

bool NoUnnamedFilesSimulated() { return g_no_unnamed_files.load(std::memory_order_relaxed); }

}  // namespace rowlink
