// The engine's only contact with the file system. Every call that can fail
// throws EInOutError naming the path, so a caller never checks an error code.
//
// There is one implementation per system, in engine/system/posix/file_io.cpp and
// engine/system/windows/file_io.cpp; file_io.cpp holds what both share. Paths are byte strings: the system's own on POSIX,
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

// The size in bytes of the open file.
uint64_t FileSize(const FileHandle& file, const std::string& path);

// Moves the file's position back to its start.
void Rewind(const FileHandle& file, const std::string& path);

// Moves the file's position to `offset` bytes from its start.
void MoveTo(const FileHandle& file, const std::string& path, uint64_t offset);

// Flushes the file's content to the storage device.
void SyncFile(const FileHandle& file, const std::string& path);

// Removes `path`; a missing file is no error. Never throws: used on the way out.
void RemoveFileQuietly(const std::string& path) noexcept;

// The folder for temporary files: $TMPDIR, or /tmp; on Windows the
// system's temporary folder.
std::string TemporaryFolder();

// The folder part of `path` ("." when there is none). On Windows "\\" also
// separates folders and a drive ("C:") is a folder of its own.
std::string FolderOf(std::string_view path);

}  // namespace rowlink
