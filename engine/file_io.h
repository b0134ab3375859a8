// The engine's only contact with the file system. Every call that can fail
// throws EInOutError naming the path, so a caller never checks an error code.
//
// There is one implementation per system, in engine/posix/file_io.cpp and
// engine/windows/file_io.cpp; file_io.cpp holds what both share. Paths are byte strings: the system's own on POSIX,
// UTF-8 on Windows, where they reach the system as UTF-16. File content is
// never converted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace rowlink {

// An open file (a descriptor on POSIX, a HANDLE on Windows; -1 is none),
// closed when the handle goes. Move-only.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(intptr_t native) : native_(native) {}
  FileHandle(FileHandle&& other) noexcept : native_(other.Release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      Close();
      native_ = other.Release();
    }
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }

  intptr_t Native() const { return native_; }
  bool IsOpen() const { return native_ != -1; }
  intptr_t Release() { return std::exchange(native_, -1); }

 private:
  // Closes the file, if there is one; each system's file layer defines it.
  void Close() noexcept;

  intptr_t native_ = -1;
};

// True when `path` names something that can be opened as a file: it exists
// (through links) and is not a folder.
bool FileExists(const std::string& path);

// True when `path` names an ordinary file (through links).
bool IsRegularFile(const std::string& path);

// The size in bytes of the ordinary file `path` names (through links), or
// -1 when it names none.
int64_t RegularFileSize(const std::string& path);

// True when `a` and `b` both exist and are one file: the same path in
// another spelling, a link to it, or another hard link.
bool SameFile(const std::string& a, const std::string& b);

// Opens `path` for reading.
FileHandle OpenForReading(const std::string& path);

// Creates a file in `folder` that lives as long as the handle, and nothing
// is left of it however the process ends. On POSIX it has no name at all;
// on Windows it has a unique name that the system removes when the handle
// closes.
FileHandle CreateUnnamedFile(const std::string& folder);

// Opens `path` for writing, creating it or emptying it.
FileHandle OpenForWriting(const std::string& path);

// Throws the error that opening the existing file `path` for writing would
// give, without changing the file.
void CheckWritable(const std::string& path);

// Reads up to `size` bytes at the file's position; 0 means the end of the file.
size_t ReadSome(const FileHandle& file, const std::string& path, char* buffer, size_t size);

// Writes all `size` bytes at the file's position.
void WriteAll(const FileHandle& file, const std::string& path, const char* data, size_t size);

// Copies everything from `from`'s position to its end to `to`'s position,
// inside the kernel where it can.
void CopyFileContent(const FileHandle& from, const std::string& from_path, const FileHandle& to,
                     const std::string& to_path);

// The same through this process, in blocks of 1 MiB, each handed to
// `each_block` (when given) before it is written. The view lasts until the
// call returns.
void CopyBlocks(const FileHandle& from, const std::string& from_path, const FileHandle& to,
                const std::string& to_path,
                const std::function<void(std::string_view)>& each_block = {});

// Moves the file's position back to its start.
void Rewind(const FileHandle& file, const std::string& path);

// Flushes the file's content to the storage device.
void SyncFile(const FileHandle& file, const std::string& path);

// Gives the file the permission bits `mode`. Windows has no such bits: there
// a file takes its folder's access rights, and this does nothing.
void SetPermissions(const FileHandle& file, const std::string& path, unsigned mode);

// The beginning of the name of a network file that is still being written.
inline constexpr std::string_view kPendingFilePrefix = ".rowlink-network-";

// The new content of a file while the program writes it, before it replaces
// the file. Move-only, as its handle.
struct PendingFile {
  FileHandle Handle;
  // Where the file lies, for messages; once `Named`, the file's own name.
  std::string Path;
  std::string Folder;
  // True when the file has a name that outlives the program: the owner
  // removes it on every way out until it has replaced its target.
  bool Named = false;
};

// Creates, in `folder`, a file for reading and writing of which nothing is
// left however the program ends before KeepPendingFile: on POSIX it has no
// name (O_TMPFILE); on Windows it has a name that starts with
// kPendingFilePrefix, and the system deletes it when its handle closes. A
// POSIX file system without unnamed files gives a file under such a name at
// once, with `Named` set. The file's permissions are read and write for
// everyone less what the system takes away (the umask, or the folder's
// default access rights); the process's umask is neither read nor changed.
PendingFile CreatePendingFile(const std::string& folder);

// Makes the finished pending file outlive the program, immediately before it
// replaces its target: gives an unnamed file a unique name that starts with
// kPendingFilePrefix in its folder (POSIX), or cancels its deletion
// (Windows). Afterwards `Named` is set and `Path` is the file's name.
void KeepPendingFile(PendingFile& file);

// Moves the kept pending file over `target`, in its folder, in one step:
// `target` is either its old self or all of the new content.
void ReplaceWithPendingFile(PendingFile& file, const std::string& target);

// Makes a finished ReplaceWithPendingFile last through a power cut: flushes
// the folder of `target` to storage (POSIX, where the folder can be opened
// and its file system flushes folders) or the file system's record of the
// move (Windows).
void SyncReplacement(const PendingFile& file, const std::string& target);

// Removes `path`; a missing file is no error. Never throws: used on the way out.
void RemoveFileQuietly(const std::string& path) noexcept;

// The folder for temporary files: $TMPDIR, or /tmp; on Windows the
// system's temporary folder.
std::string TemporaryFolder();

// The folder part of `path` ("." when there is none). On Windows "\\" also
// separates folders and a drive ("C:") is a folder of its own.
std::string FolderOf(std::string_view path);

// What is at a path that a file is to be written to.
enum class TargetKind {
  Missing,  // nothing yet: create the file
  Regular,  // an ordinary file: replace it
  Special,  // a device, a pipe or a socket: write into it
};

struct OutputTarget {
  std::string Path;  // with every link followed
  TargetKind Kind = TargetKind::Missing;
  unsigned Mode = 0;  // a Regular file's permission bits
};

// Follows the links of `path` (also a link to nothing yet; on Windows only
// links to existing files are followed) and tells what is there. A folder, a path that cannot be looked up, and an ordinary file
// that cannot be opened for writing throw EInOutError, as writing would.
OutputTarget ResolveOutputTarget(const std::string& path);

}  // namespace rowlink
