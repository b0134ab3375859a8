// A seam in the file layer through which tests make file operations fail,
// to prove that every failure is reported and leaves nothing behind.
//
// The seam is in test programs only. The file layer asks InjectedFault,
// CheckFault and NoUnnamedFilesSimulated at each of its operations; the
// build links one of two sides behind them (engine/CMakeLists.txt): the
// seam (file_faults.cpp), which counts the calls and fails the one a test
// asked for, into a program whose target has the property
// ROWLINK_FILE_FAULTS, and everywhere else, the program and its window
// module included, the side where nothing fails (no_file_faults.cpp), which
// has none of the calls a test makes: a program that injects without the
// property does not link.
//
// Threads: the file layer may count calls from any thread at once (the
// counts are atomic). Injecting and clearing faults, and reading the counts,
// are for a test's own thread while no run is going on.
#pragma once

#include <string_view>

#include "engine/system/errors.h"

namespace rowlink {

// The kinds of file operation that can be made to fail.
//   Open        opening or creating a file (on Windows, also marking a new
//               network file for deletion should the program end early)
//   Read        reading, and moving a file's position
//   Write       writing, copying between files, changing permissions
//   Sync        flushing a file's content to storage
//   Keep        making the finished network file outlive the program: giving
//               the unnamed file a name (POSIX), cancelling its deletion
//               (Windows)
//   Rename      moving the finished network over the target
//   SyncFolder  flushing the move itself to storage, after it
//   Remove      removing a file's name while a run goes on
//   WriteOut    starting to write the network to storage ahead of its flush
//               (OutputFile::WriteOut); its failure is no error of the run
//   Reserve     reserving the room for the new network in an old file that
//               is written over in place, before anything of it is touched
// Removing files on the way out of a run is not a fault point: a file that
// cannot be removed then cannot be removed at all.
enum class FileOperation {
  Open,
  Read,
  Write,
  Sync,
  Keep,
  Rename,
  SyncFolder,
  Remove,
  WriteOut,
  Reserve
};
inline constexpr int kFileOperationKinds = 10;

// The operation's name, for test messages: "open", "read", ...
const char* FileOperationName(FileOperation operation);

// Makes the `nth` call (counted from 1, from now on) of `operation` fail
// with the system error `error`, once. Resets the counts.
void InjectFileFault(FileOperation operation, int nth, int error);

// Switches injection off and resets the counts.
void ClearFileFaults();

// How many calls of `operation` were made since the last reset.
int FileOperationCount(FileOperation operation);

// For the file layer: counts a call of `operation` and returns the error it
// is to fail with, or 0.
int InjectedFault(FileOperation operation);

// For the file layer: counts a call of `operation` on `path` and throws the
// EInOutError that the system would give for the injected error, if any.
inline void CheckFault(FileOperation operation, std::string_view path) {
  if (const int error = InjectedFault(operation)) throw FileError(path, error);
}

// Makes the file layer act as on a file system without unnamed files (some
// network and FUSE file systems), so that tests reach the ways that give
// every file a name from the start. For a test's own thread while no run
// is going on.
void SimulateNoUnnamedFiles(bool simulate);
// For the file layer: whether it is to act so.
bool NoUnnamedFilesSimulated();

}  // namespace rowlink
