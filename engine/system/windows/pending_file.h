// The Windows file layer's steps for writing a network file, which
// engine/system/windows/output_file.cpp puts together.
#pragma once

#include <cstdint>
#include <string>

#include "engine/system/file_io.h"

namespace rowlink::windows {

// Opens `path` for writing, creating it or emptying it.
FileHandle OpenForWriting(const std::string& path);

// Throws the error that opening the existing file `path` for writing (and
// removing it, as a move over it does) would give, without changing it.
void CheckWritable(const std::string& path);

// Which file a path leads to: its volume and its number there. Two paths
// lead to one file when both are equal and the number is not 0 (some
// network file systems number no file).
struct FileIdentity {
  uint32_t Volume = 0;
  uint64_t Index = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The new content of a file while the program writes it, before it
// replaces the file. Move-only, as its handle.
struct PendingFile {
  FileHandle Handle;
  // The file's own name, for messages and for removing it.
  std::string Path;
  std::string Folder;
  FileIdentity Identity;
  // True while the file has a name of its own that outlives the program:
  // the owner removes it on every way out. Cleared when it takes its
  // target's name, and when it is marked for deletion again.
  bool Named = false;
};

// How a pending file is to reach its target.
enum class PendingUse {
  // Moved through its own handle to a name where there is no file yet.
  Moved,
  // Put in an existing file's place by the system's replace, which opens
  // it by its name to move it, and which it keeps for.
  Replacing,
  // Copied over the old file at the end, and never kept: a work file,
  // which the system removes when its handle closes.
  Copied,
};

// Creates, in `folder`, a file for reading and writing under a name that
// starts with kPendingFilePrefix, which the system deletes when its handle
// closes, however the program ends, until KeepPendingFile. False, leaving
// nothing, when the folder refuses it: the user may not create files there,
// or may not open the new file by its name to move or remove it (which the
// system's replace and Ctrl+C do). Other errors throw.
bool TryCreatePendingFile(const std::string& folder, PendingUse use, PendingFile& file);

// The same for a new file (PendingUse::Moved), throwing every error.
PendingFile CreatePendingFile(const std::string& folder);

// Makes the finished pending file outlive the program, immediately before
// it replaces its target: cancels its deletion. Sets `Named`.
void KeepPendingFile(PendingFile& file);

// Moves the kept pending file to `target`, where there was no file when
// the run began, through its own handle, in one step.
void ReplaceWithPendingFile(PendingFile& file, const std::string& target);

// Makes a finished ReplaceWithPendingFile last through a power cut: flushes
// the file system's record of the move.
void SyncReplacement(const PendingFile& file, const std::string& target);

// What is at a path that a network is to be written to.
enum class TargetKind {
  Missing,  // nothing yet: create the file
  Regular,  // an ordinary file: replace it
  Special,  // a device or a pipe: write into it
};

struct ResolvedTarget {
  std::string Path;  // with a link to an existing file followed
  TargetKind Kind = TargetKind::Missing;
  // Regular: the file, and how many names (hard links) it has.
  FileIdentity Identity;
  uint32_t Links = 0;
};

// Follows a link to an existing file and tells what is there. A folder, a
// path that cannot be looked up, and an ordinary file that cannot be opened
// for writing throw EInOutError, as writing would.
ResolvedTarget ResolveOutputTarget(const std::string& path);

// True when `a` and `b` lead to one file: the same file (by identity), or,
// where neither is there yet, the same whole path in any case of letters.
bool SameDestination(const ResolvedTarget& a, const ResolvedTarget& b);

// Opens the existing file `target` for writing its new content over the
// old, changing nothing yet.
FileHandle OpenForWritingInPlace(const std::string& target);

// How the system's replace ended.
enum class ReplaceOutcome {
  Replaced,      // the new network has the target's name
  WriteInPlace,  // the old file is as it was, under its name, and is to be
                 // written over in place, as the replace could not keep
                 // what it has
};

// Puts the kept, finished, flushed pending file in the place of the
// existing file `target`, giving it, through the system's replace
// (ReplaceFileW), the old file's security descriptor (its ACL), attributes,
// named streams, object identifier and creation time. As that replace is
// not one step, it replaces a second name of the old file beside it, and
// the new file then moves over the target through its own handle, which it
// keeps for SyncReplacedTarget. Where the file system makes no second
// names, the replace replaces the target itself, and a failure is settled
// as SettleFailedReplace says. The system opens the new file itself,
// sharing it with nobody, so the handle is closed first. Throws with the
// old file as it was.
ReplaceOutcome ReplaceKeepingWhatTheTargetHas(PendingFile& file, const ResolvedTarget& target);

// After the system's replace of `target` itself by the closed pending file
// failed
// with `error`: looks at what it left, rather than trusting the error
// alone, and settles it so that nothing is lost and nothing left behind.
// - Both files under their own names: WriteInPlace for an error that means
//   the replace could not keep what the old file has (or could not move the
//   files as it does), else the error is thrown.
// - The new file under the target's name: Replaced.
// - The old file moved to another name: it gets its name back, then
//   WriteInPlace.
// - The old file gone: the new network takes the free name (moved, or
//   copied into a new file and flushed): Replaced.
// Should even that fail, the error is thrown and the pending file, the only
// copy of the network, is kept (`Named` is cleared, so that its owner
// leaves it).
ReplaceOutcome SettleFailedReplace(PendingFile& file, const ResolvedTarget& target,
                                   unsigned long error);

// Opens the closed pending file again, for reading it back, and has the
// system delete it when its handle closes. Clears `Named`.
void ReopenPendingFile(PendingFile& file);

// Copies the finished pending content over the old file, open as `old`,
// from its start, cuts what is left behind it and flushes it.
// Makes the file system hold the room for `size` bytes of the old file
// `old` (open for writing) before anything of it is written over, so that a
// full disk fails here, with the old file as it was, rather than in the
// middle of CopyOver. Its size and content stay as they were.
void ReserveRoom(const FileHandle& old, const std::string& target, uint64_t size);

void CopyOver(PendingFile& file, const FileHandle& old, const std::string& target);

// Makes a finished ReplaceKeepingWhatTheTargetHas last through a power cut:
// flushes the file now at `target` (through the pending file's handle, or
// opened again), and with it the file system's record of the replace.
void SyncReplacedTarget(PendingFile& file, const std::string& target);

}  // namespace rowlink::windows
