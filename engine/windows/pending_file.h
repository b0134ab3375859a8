// The Windows file layer's steps for writing a network file, which
// engine/windows/output_file.cpp puts together.
#pragma once

#include <string>

#include "engine/file_io.h"

namespace rowlink::windows {

// Opens `path` for writing, creating it or emptying it.
FileHandle OpenForWriting(const std::string& path);

// Throws the error that opening the existing file `path` for writing (and
// removing it, as a move over it does) would give, without changing it.
void CheckWritable(const std::string& path);

// The new content of a file while the program writes it, before it
// replaces the file. Move-only, as its handle.
struct PendingFile {
  FileHandle Handle;
  // The file's own name, for messages and for removing it.
  std::string Path;
  std::string Folder;
  // True once the file outlives the program: the owner removes it on every
  // way out until it has replaced its target.
  bool Named = false;
};

// Creates, in `folder`, a file for reading and writing under a name that
// starts with kPendingFilePrefix, which the system deletes when its handle
// closes, however the program ends, until KeepPendingFile.
PendingFile CreatePendingFile(const std::string& folder);

// Makes the finished pending file outlive the program, immediately before
// it replaces its target: cancels its deletion. Sets `Named`.
void KeepPendingFile(PendingFile& file);

// Moves the kept pending file over `target`, through its own handle, in one
// step: `target` is either its old self or all of the new content.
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
};

// Follows a link to an existing file and tells what is there. A folder, a
// path that cannot be looked up, and an ordinary file that cannot be opened
// for writing throw EInOutError, as writing would.
ResolvedTarget ResolveOutputTarget(const std::string& path);

}  // namespace rowlink::windows
