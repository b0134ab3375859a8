// The network file on Windows: a new file beside the target, which the
// system deletes should the program end early, moved over the old one
// through its own handle when it is complete.
#include "engine/output_file.h"

#include <optional>

#include "engine/interrupt_cleanup.h"
#include "engine/windows/pending_file.h"

namespace rowlink {

struct OutputTarget::State {
  windows::ResolvedTarget target;
  std::string work_folder;
  windows::PendingFile file;  // for a device or a pipe, the target itself
  std::optional<RemovedOnInterrupt> interrupt_guard;
  bool pending = false;  // a new file that has not replaced the target
  bool replaced = false;
};

namespace {
using State = OutputTarget::State;
}  // namespace

OutputTarget::OutputTarget(std::unique_ptr<State> state) : state_(std::move(state)) {}
OutputTarget::OutputTarget(OutputTarget&&) noexcept = default;
OutputTarget& OutputTarget::operator=(OutputTarget&&) noexcept = default;
OutputTarget::~OutputTarget() = default;

OutputTarget OutputTarget::Open(const std::string& path) {
  auto state = std::make_unique<State>();
  state->target = windows::ResolveOutputTarget(path);
  // A device or a pipe has no folder to keep the work files beside.
  state->work_folder = state->target.Kind == windows::TargetKind::Special
                           ? TemporaryFolder()
                           : FolderOf(state->target.Path);
  return OutputTarget(std::move(state));
}

const std::string& OutputTarget::WorkFolder() const { return state_->work_folder; }

bool OutputTarget::WritesInPlace() const { return false; }

OutputFile::OutputFile(OutputTarget target) : state_(std::move(target.state_)) {
  State& s = *state_;
  if (s.target.Kind == windows::TargetKind::Special) {
    s.file.Path = s.target.Path;
    s.file.Handle = windows::OpenForWriting(s.file.Path);
    return;
  }
  s.file = windows::CreatePendingFile(FolderOf(s.target.Path));
  s.pending = true;
}

OutputFile::~OutputFile() {
  if (!state_->pending) return;
  const bool named = state_->file.Named;
  state_->file.Handle = FileHandle();
  // A file still marked for deletion went with its handle.
  if (named) RemoveFileQuietly(state_->file.Path);
}

const FileHandle& OutputFile::Handle() const { return state_->file.Handle; }
const std::string& OutputFile::Path() const { return state_->file.Path; }
bool OutputFile::HasReplacedTarget() const { return state_->replaced; }

void OutputFile::Commit() {
  State& s = *state_;
  if (!s.pending) return;
  // Flushed before it is kept and moved: otherwise a crash right after the
  // move could leave an empty file where the user's old network file was.
  SyncFile(s.file.Handle, s.file.Path);
  // From here to the move, the one stretch in which a killed run leaves a
  // file behind; Ctrl+C still removes it.
  windows::KeepPendingFile(s.file);
  s.interrupt_guard.emplace(s.file.Path);
  windows::ReplaceWithPendingFile(s.file, s.target.Path);
  s.pending = false;
  s.replaced = true;
  s.interrupt_guard.reset();
  windows::SyncReplacement(s.file, s.target.Path);
  s.file.Handle = FileHandle();
}

}  // namespace rowlink
