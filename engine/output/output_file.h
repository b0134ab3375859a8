// The network file while a run writes it: where it goes, how the old file
// gets the new content, and nothing left behind when the run fails.
//
// Each system keeps these promises in its own output_file.cpp
// (engine/system/posix/, engine/system/windows/):
//
// - An output that cannot be written (a folder, a write-protected file, a
//   link the system will not follow, a missing folder) is refused when the
//   target is opened, before the input is read.
// - An ordinary file, or a name where there is none yet, gets the new
//   network in one step: the network is written beside it in a file of
//   which nothing is left however the run ends (a kill or a power cut
//   included), flushed, and moved over the old file, which keeps its owner,
//   group, permissions (without setuid, setgid and sticky bits) and
//   extended attributes. The old file is either its old self or all of the
//   new network. Behind a link to nothing, the name is where the link
//   leads.
// - Where such a move cannot keep what the old file has (other hard links,
//   an owner or group this user cannot give, a folder this user may not
//   write or may not rename in, a file mounted over, attributes that cannot
//   be copied), the whole network is written and flushed first, in a file
//   beside the old one or in the temporary folder, and then written over
//   the old file in place, which keeps everything the file has. The room
//   for it is reserved in the old file first, so a full disk fails before
//   the copy. A failure before that last copy leaves the old file as it
//   was; a failure during it is reported and leaves the file damaged.
// - A device, a pipe, and an output that names a descriptor of the process
//   (/dev/stdout, /dev/fd/N) are written into directly.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/system/file_io.h"

namespace rowlink {

// The beginning of the name of a network file that is still being written,
// where it has a name.
inline constexpr std::string_view kPendingFilePrefix = ".rowlink-network-";

// What a run's network is to be written into, looked at and opened before
// the run reads its input. Move-only.
class OutputTarget {
 public:
  // Opens what `path` names through the system, which follows its links
  // and applies its checks. Throws EInOutError as writing would.
  static OutputTarget Open(const std::string& path);

  OutputTarget(OutputTarget&&) noexcept;
  OutputTarget& operator=(OutputTarget&&) noexcept;
  ~OutputTarget();

  // Where the run keeps its work files: the folder in which the new
  // network is written first, so that they take space where it will.
  const std::string& WorkFolder() const;

  // True when the old file will be written over in place rather than
  // replaced by a move (for tests and messages).
  bool WritesInPlace() const;

  // True when the output is a device, a pipe or one of the process's
  // descriptors, which the network is written into directly.
  bool WritesInto() const;

  // True when this and `other` would write one and the same file: the same
  // file under two names (a link, a second hard link, another spelling), or
  // the same name in the same folder where there is no file yet (a link to
  // nothing included).
  bool SameDestination(const OutputTarget& other) const;

  struct State;  // each system's own

 private:
  explicit OutputTarget(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
  friend class OutputFile;
};

// The network file while the run writes it into its target.
class OutputFile {
 public:
  explicit OutputFile(OutputTarget target);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Where the network is written, and a path for messages.
  const FileHandle& Handle() const;
  const std::string& Path() const;

  // Starts writing to storage what has been written so far, without waiting
  // for it, so that the flush in Commit waits only for the rest. The
  // network's writer calls it every kWriteOutStep bytes (BufferedWriter made
  // for an OutputFile) and CopyIn after every step it copies. It promises
  // nothing: Commit flushes the whole network all the same, so a failure
  // here is no error of the run (whatever did not get written fails that
  // flush, which reports it). Does nothing where the system cannot start a
  // write-out (Windows) or the output is no file (a device, a pipe).
  void WriteOut() const;
  static constexpr size_t kWriteOutStep = size_t{8} << 20;

  // Copies everything from `from`'s position to its end into the network,
  // inside the kernel where it can, as CopyFileContent does, writing it out
  // behind the copy as WriteOut does.
  void CopyIn(const FileHandle& from, const std::string& from_path) const;

  // Readies the written network to take the target's place, short of the
  // move itself: gives it what the old file has, flushes it, names it where
  // it is to be moved (on POSIX systems; Windows keeps the file right before
  // its move, so that a kill leaves it behind in that instant only); for a
  // network written over the old file in place,
  // reserves the room for it there (a full disk fails here, with the old
  // file as it was). Commit calls it when it has not been called.
  void Prepare();

  // Makes the written content the target's, as the header says, and flushes
  // it to storage with the folder entry that names it. When only that last
  // flush fails, the error is thrown with the new network in place.
  //
  // An old file that the move replaces stays open until the folder is
  // flushed: the system frees its blocks when its last descriptor closes,
  // which for a large file takes a while (60 to 80 ms for 117 MB on ext4). On
  // POSIX systems Commit then leaves that closing to a thread of its own, so
  // that the rest of the run and a batch run's closing pause overlap it
  // (WaitForReplacedFilesClosed; a process that ends meanwhile still frees
  // the blocks as it goes). On Windows the system replaces the file itself.
  void Commit();

  // True once Commit has put the whole new network in the target's place.
  bool HasReplacedTarget() const;

 private:
  // Commit's two halves: the move (or the copy over the old file), and the
  // flush of the folder entry it changed.
  void Move();
  void FlushMove();
  friend void CommitTogether(std::span<OutputFile* const> files);

  std::unique_ptr<OutputTarget::State> state_;
};

// Commits the files of one run, in their order, so that they change as
// nearly together as the system allows: all are prepared (flushed, and on
// POSIX systems named beside their targets) before the first is moved, and
// the folders are flushed after the last move. Between the moves there is
// then nothing but the moves themselves; a failure or a kill there leaves
// the files before it new and those behind it old. A failure before the
// first move leaves all as they were.
void CommitTogether(std::span<OutputFile* const> files);

// True when `path` names one of the process's descriptors (/dev/stdout,
// /dev/fd/N) that is not open: the program was started with it closed.
bool NamesClosedDescriptor(const std::string& path);

// Waits until the old files that Commit left to be closed are closed, their
// blocks freed. RunConversion waits for them before it returns, after a
// batch run's pause, which the closing overlaps.
void WaitForReplacedFilesClosed();

}  // namespace rowlink
