// The network file on Windows: a new file beside the target, which the
// system deletes should the program end early. Where there is no file yet,
// it is moved there through its own handle when it is complete; an existing
// file is replaced by the system's own replace, which keeps the old file's
// ACL, attributes and streams. A file that such a replace cannot keep
// whole (one with other hard links, one in a folder where this user may not
// make or remove files, one whose ACL or attributes the system cannot carry
// over) is written over in place once the whole network is on the disk.
#include "engine/output/output_file.h"

#include <windows.h>

#include <optional>

#include "engine/system/errors.h"
#include "engine/system/interrupt_cleanup.h"
#include "engine/system/windows/pending_file.h"

namespace rowlink {

namespace {

// How the network reaches its target.
enum class Way {
  Create,   // no file yet: the pending file is moved there
  Replace,  // an ordinary file: the system's replace puts the pending file in its place
  InPlace,  // written and flushed elsewhere, then copied over the old file
  Into,     // a device or a pipe: written into directly
};

}  // namespace

struct OutputTarget::State {
  windows::ResolvedTarget target;
  Way way = Way::Create;
  std::string work_folder;
  // InPlace: the old file, open for writing since the start.
  FileHandle old_file;
  // For a device or a pipe, the target itself, opened when the writing begins.
  windows::PendingFile file;
  std::optional<RemovedOnInterrupt> interrupt_guard;
  bool pending = false;   // a new file that has not replaced the target
  bool prepared = false;  // flushed and kept (or room reserved), ready to move
  bool replaced = false;
  bool move_flushed = false;
};

namespace {

using State = OutputTarget::State;

// Where the network is written first for a way in place: beside the old
// file, where the folder lets the user, else in the temporary folder.
void CreateCopiedFile(State& s, const std::string& folder) {
  if (!windows::TryCreatePendingFile(folder, windows::PendingUse::Copied, s.file)) {
    const std::string temporary = TemporaryFolder();
    if (!windows::TryCreatePendingFile(temporary, windows::PendingUse::Copied, s.file)) {
      throw FileError(temporary, ERROR_ACCESS_DENIED);
    }
  }
  s.work_folder = s.file.Folder;
}

// Runs one step of writing the network; an error about a file the program
// made beside the target (the pending file, a second name of the old one)
// names the target instead: the user gave no other name, and can act on
// none other.
template <class Step>
void NamingTheTarget(const std::string& target, Step step) {
  try {
    step();
  } catch (const EInOutError& error) {
    const std::string& path = error.Path();
    const size_t slash = path.find_last_of("/\\");
    const std::string_view name =
        std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    if (path == target || !name.starts_with(".rowlink-")) throw;
    throw EInOutError(error.Code(), error.what(), target, error.SystemError());
  }
}

// Copies the finished network, which is on the disk, over the old file,
// open as `old`.
void WriteOver(State& s, const FileHandle& old) {
  windows::CopyOver(s.file, old, s.target.Path);
  s.pending = false;
  s.replaced = true;
  s.file.Handle = FileHandle();
}

// Settles how the network reaches what `path` names, and makes the file it
// is written into first.
void OpenState(State& s, const std::string& path) {
  s.target = windows::ResolveOutputTarget(path);
  const std::string folder = FolderOf(s.target.Path);
  switch (s.target.Kind) {
    case windows::TargetKind::Special:
      // A device or a pipe has no folder to keep the work files beside.
      s.way = Way::Into;
      s.work_folder = TemporaryFolder();
      break;
    case windows::TargetKind::Missing:
      s.way = Way::Create;
      s.file = windows::CreatePendingFile(folder);
      s.pending = true;
      s.work_folder = folder;
      break;
    case windows::TargetKind::Regular:
      // A replace gives the old file's name to a new file: its other names
      // would keep the old network. A folder in which the user may not
      // make the new file, or not open it by its name, is no place for it.
      if (s.target.Links <= 1 &&
          windows::TryCreatePendingFile(folder, windows::PendingUse::Replacing, s.file)) {
        s.way = Way::Replace;
        s.pending = true;
        s.work_folder = folder;
        break;
      }
      s.way = Way::InPlace;
      s.old_file = windows::OpenForWritingInPlace(s.target.Path);
      CreateCopiedFile(s, folder);
      s.pending = true;
      break;
  }
}

void PrepareNetwork(State& s) {
  if (!s.pending || s.prepared) return;
  // Flushed before it is kept and moved: otherwise a crash right after the
  // move could leave an empty file where the user's old network file was.
  SyncFile(s.file.Handle, s.file.Path);
  if (s.way == Way::InPlace) {
    // The whole network is on the disk, and room for it in the old file,
    // before the old file is touched.
    windows::ReserveRoom(s.old_file, s.target.Path, FileSize(s.file.Handle, s.file.Path));
  }
  s.prepared = true;
}

// Makes the pending file outlive the program right before its move: from
// here to the move, the one stretch in which a killed run leaves a file
// behind; Ctrl+C still removes it.
void KeepForTheMove(State& s) {
  windows::KeepPendingFile(s.file);
  s.interrupt_guard.emplace(s.file.Path);
}

void MoveNetwork(State& s) {
  if (!s.pending) return;
  PrepareNetwork(s);
  if (s.way == Way::InPlace) {
    WriteOver(s, s.old_file);
    s.old_file = FileHandle();
    return;
  }
  KeepForTheMove(s);
  if (s.way == Way::Create) {
    windows::ReplaceWithPendingFile(s.file, s.target.Path);
    s.pending = false;
    s.replaced = true;
    s.interrupt_guard.reset();
    return;
  }
  windows::ReplaceOutcome outcome;
  try {
    outcome = windows::ReplaceKeepingWhatTheTargetHas(s.file, s.target);
  } catch (...) {
    // A pending file that its owner is to leave holds the only copy of the
    // network: Ctrl+C must leave it too.
    if (!s.file.Named) {
      s.pending = false;
      s.interrupt_guard.reset();
    }
    throw;
  }
  if (outcome == windows::ReplaceOutcome::Replaced) {
    s.pending = false;
    s.replaced = true;
    s.interrupt_guard.reset();
    return;
  }
  // The old file is as it was: it takes the new content in place. Until
  // the pending file (which may have moved to another name meanwhile) is
  // marked for deletion again, Ctrl+C removes it.
  s.interrupt_guard.emplace(s.file.Path);
  windows::ReopenPendingFile(s.file);
  s.interrupt_guard.reset();
  const FileHandle old = windows::OpenForWritingInPlace(s.target.Path);
  windows::ReserveRoom(old, s.target.Path, FileSize(s.file.Handle, s.file.Path));
  s.way = Way::InPlace;
  WriteOver(s, old);
}

void FlushNetworkMove(State& s) {
  if (!s.replaced || s.move_flushed || s.way == Way::InPlace) return;
  s.move_flushed = true;
  if (s.way == Way::Create) {
    windows::SyncReplacement(s.file, s.target.Path);
  } else if (s.way == Way::Replace) {
    windows::SyncReplacedTarget(s.file, s.target.Path);
  }
  s.file.Handle = FileHandle();
}

}  // namespace

OutputTarget::OutputTarget(std::unique_ptr<State> state) : state_(std::move(state)) {}
OutputTarget::OutputTarget(OutputTarget&&) noexcept = default;
OutputTarget& OutputTarget::operator=(OutputTarget&&) noexcept = default;
OutputTarget::~OutputTarget() = default;

OutputTarget OutputTarget::Open(const std::string& path) {
  auto state = std::make_unique<State>();
  NamingTheTarget(path, [&] { OpenState(*state, path); });
  return OutputTarget(std::move(state));
}

// Windows programs name no descriptors by path.
bool NamesClosedDescriptor(const std::string&) { return false; }

const std::string& OutputTarget::WorkFolder() const { return state_->work_folder; }

bool OutputTarget::WritesInPlace() const { return state_->way == Way::InPlace; }

bool OutputTarget::WritesInto() const { return state_->way == Way::Into; }

bool OutputTarget::SameDestination(const OutputTarget& other) const {
  return windows::SameDestination(state_->target, other.state_->target);
}

OutputFile::OutputFile(OutputTarget target) : state_(std::move(target.state_)) {
  State& s = *state_;
  if (s.way == Way::Into) {
    s.file.Path = s.target.Path;
    s.file.Handle = windows::OpenForWriting(s.file.Path);
  }
}

OutputFile::~OutputFile() {
  if (!state_->pending) return;
  const bool named = state_->file.Named;
  state_->file.Handle = FileHandle();
  // A file still marked for deletion went with its handle.
  if (named) RemoveFileQuietly(state_->file.Path);
}

const FileHandle& OutputFile::Handle() const { return state_->file.Handle; }
// Messages name the output as the user knows it.
const std::string& OutputFile::Path() const { return state_->target.Path; }
bool OutputFile::HasReplacedTarget() const { return state_->replaced; }

// Windows has no call that starts a file's write-out without waiting for it:
// the flush in Commit writes it all.
void OutputFile::WriteOut() const {}

void OutputFile::CopyIn(const FileHandle& from, const std::string& from_path) const {
  CopyFileContent(from, from_path, Handle(), Path());
}

// Commit closes nothing later here.
void WaitForReplacedFilesClosed() {}

void OutputFile::Prepare() {
  NamingTheTarget(state_->target.Path, [this] { PrepareNetwork(*state_); });
}

void OutputFile::Move() {
  NamingTheTarget(state_->target.Path, [this] { MoveNetwork(*state_); });
}

void OutputFile::FlushMove() {
  NamingTheTarget(state_->target.Path, [this] { FlushNetworkMove(*state_); });
}

}  // namespace rowlink
