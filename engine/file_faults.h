// A seam in the file layer through which tests make file operations fail,
// to prove that every failure is reported and leaves nothing behind.
#pragma once

namespace rowlink {

// The kinds of file operation that can be made to fail. Creating a file is
// an Open; a copy between files and a change of permissions are Writes; a
// seek is a Read. Removing files on the way out of a run is not a fault
// point: a file that cannot be removed then cannot be removed at all.
enum class FileOperation { Open, Read, Write, Sync, Rename, Remove };
inline constexpr int kFileOperationKinds = 6;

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

}  // namespace rowlink
