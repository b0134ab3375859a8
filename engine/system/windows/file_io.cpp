// The file layer on Windows. It keeps the promises of file_io.h with the
// Windows calls that do the same as their POSIX counterparts: paths arrive
// as UTF-8 and go to the system as UTF-16, new files are created
// exclusively (CREATE_NEW), work files are removed by the system when their
// handle closes (FILE_FLAG_DELETE_ON_CLOSE), and the new network file is
// marked for deletion until it is complete, then moved through its own
// handle to where there is no file yet, or put in an old file's place by
// the system's replace (ReplaceFileW), or copied over the old file in place.
// A file open for reading or writing lets other programs only read it
// meanwhile.
#include "engine/system/file_io.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/output/output_file.h"
#include "engine/system/errors.h"
#include "engine/system/file_faults.h"
#include "engine/system/interrupt_cleanup.h"
#include "engine/system/unique_name.h"
#include "engine/system/windows/pending_file.h"
#include "engine/utf16.h"

namespace rowlink {
namespace {

// Windows refuses longer names unless they are written in the "\\?\" form;
// so does Rowlink for the names users give it.
constexpr size_t kMaxNameLength = 259;

[[noreturn]] void ThrowLastError(const std::string& path) {
  throw FileError(path, static_cast<int>(::GetLastError()));
}

HANDLE Win(const FileHandle& file) { return reinterpret_cast<HANDLE>(file.Native()); }

FileHandle Own(HANDLE handle) { return FileHandle(reinterpret_cast<intptr_t>(handle)); }

// A path that a user gave, for the system: refused when it is not UTF-8,
// holds a NUL or is longer than Windows allows.
std::wstring UserPath(const std::string& path) {
  std::wstring wide;
  if (!Utf8ToUtf16(path, wide) || wide.find(L'\0') != std::wstring::npos) {
    throw FileError(path, ERROR_INVALID_NAME);
  }
  if (wide.size() > kMaxNameLength) throw FileError(path, ERROR_FILENAME_EXCED_RANGE);
  return wide;
}

// `path` (`wide` in UTF-16) made absolute, behind `prefix`: "\\?\" for the
// long form that Windows's calls take, "\??\" for the system's own form,
// which renaming through a handle takes.
std::wstring FullPath(const std::string& path, const std::wstring& wide, std::wstring_view prefix) {
  if (wide.starts_with(L"\\\\?\\")) return std::wstring(prefix) + wide.substr(4);
  const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) ThrowLastError(path);
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) ThrowLastError(path);
  full.resize(length);
  if (full.starts_with(L"\\\\?\\")) return std::wstring(prefix) + full.substr(4);
  if (full.starts_with(L"\\\\")) return std::wstring(prefix) + L"UNC\\" + full.substr(2);
  return std::wstring(prefix) + full;
}

// The same for a path that Rowlink made up beside a user's file: it may be
// a few characters longer than the user's, so a long one takes the "\\?\"
// form, which has no such limit.
std::wstring OwnPath(const std::string& path) {
  std::wstring wide;
  if (!Utf8ToUtf16(path, wide)) throw FileError(path, ERROR_INVALID_NAME);
  if (wide.size() <= kMaxNameLength) return wide;
  return FullPath(path, wide, L"\\\\?\\");
}

// The path in the system's own form ("\??\C:\...").
std::wstring NtPath(const std::string& path) {
  std::wstring wide;
  if (!Utf8ToUtf16(path, wide)) throw FileError(path, ERROR_INVALID_NAME);
  return FullPath(path, wide, L"\\??\\");
}

// Marks the file for deletion when its last handle closes, or takes the
// mark away.
bool SetDeletion(const FileHandle& file, bool delete_it) {
  FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(delete_it)};
  return ::SetFileInformationByHandle(Win(file), FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// What a path names, looked up through links. False when it cannot be opened.
struct Identity {
  bool is_disk_file = false;  // a file or a folder, not a device or a pipe
  bool is_folder = false;
  DWORD volume = 0;
  uint64_t index = 0;
  uint64_t size = 0;
};

bool LookUp(const std::string& path, Identity& identity) {
  std::wstring wide;
  if (!Utf8ToUtf16(path, wide) || wide.empty() || wide.size() > kMaxNameLength) return false;
  // No access rights are asked for: this only reads what the file is.
  // FILE_FLAG_BACKUP_SEMANTICS lets the call open folders too.
  const HANDLE handle =
      ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  identity = Identity();
  if (::GetFileType(handle) == FILE_TYPE_DISK) {
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileInformationByHandle(handle, &info)) {
      identity.is_disk_file = true;
      identity.is_folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      identity.volume = info.dwVolumeSerialNumber;
      identity.index = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
      identity.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    }
  }
  ::CloseHandle(handle);
  return true;
}

windows::FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// `name` in `folder`.
std::string InFolder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/' && path.back() != '\\' && path.back() != ':') path += '\\';
  path.append(name);
  return path;
}

// Creates a new file named `prefix` and a unique suffix in `folder`. With
// `may_refuse`, a folder in which the user may not create files gives a
// handle that is not open rather than the error.
FileHandle CreateNewFile(const std::string& folder, std::string_view prefix, DWORD access,
                         DWORD share, DWORD flags, std::string& path, bool may_refuse = false) {
  const std::string base = InFolder(folder, prefix);
  for (int attempt = 0;; ++attempt) {
    std::string name = base + UniqueSuffix();
    // Reported as a real failure is, below.
    CheckFault(FileOperation::Open, folder);
    const HANDLE handle = ::CreateFileW(OwnPath(name).c_str(), access, share, nullptr, CREATE_NEW,
                                        flags, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      path = std::move(name);
      return Own(handle);
    }
    const DWORD error = ::GetLastError();
    if (may_refuse && error == ERROR_ACCESS_DENIED) return FileHandle();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt >= 100) {
      // The file was never made, and its name was the program's own: the
      // folder is what the user can look at.
      throw FileError(folder, static_cast<int>(error));
    }
  }
}

}  // namespace

void FileHandle::Close() noexcept {
  if (native_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(native_));
}

bool FileExists(const std::string& path) {
  Identity identity;
  return LookUp(path, identity) && !identity.is_folder;
}

bool IsRegularFile(const std::string& path) {
  Identity identity;
  return LookUp(path, identity) && identity.is_disk_file && !identity.is_folder;
}

int64_t RegularFileSize(const std::string& path) {
  Identity identity;
  if (!LookUp(path, identity) || !identity.is_disk_file || identity.is_folder) return -1;
  return static_cast<int64_t>(identity.size);
}

bool SameFile(const std::string& a, const std::string& b) {
  Identity first, second;
  // Some network file systems report no file index (0) for every file.
  return LookUp(a, first) && LookUp(b, second) && first.is_disk_file && second.is_disk_file &&
         first.index != 0 && first.volume == second.volume && first.index == second.index;
}

FileHandle OpenForReading(const std::string& path) {
  CheckFault(FileOperation::Open, path);
  const HANDLE handle = ::CreateFileW(UserPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError(path);
  return Own(handle);
}

FileHandle CreateUnnamedFile(const std::string& folder) {
  std::string path;
  return CreateNewFile(folder, ".rowlink-work-", GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                       path);
}

FileHandle windows::OpenForWriting(const std::string& path) {
  CheckFault(FileOperation::Open, path);
  const HANDLE handle = ::CreateFileW(UserPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError(path);
  return Own(handle);
}

void windows::CheckWritable(const std::string& path) {
  // Opening an existing file for writing changes nothing, and applies the
  // rules that writing would: the read-only attribute, access rights, and
  // another program that holds the file.
  CheckFault(FileOperation::Open, path);
  const std::wstring wide = UserPath(path);
  // Windows refuses to write a read-only file; the attribute is tested by
  // hand too, because under Wine a process with root's rights may write it
  // anyway.
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    throw FileError(path, ERROR_ACCESS_DENIED);
  }
  // The right to delete is what the final move over the file needs; asking
  // for it also fails now, not after the whole run, when another program
  // holds the file without letting others remove it.
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError(path);
  ::CloseHandle(handle);
}

size_t ReadSome(const FileHandle& file, const std::string& path, char* buffer, size_t size) {
  CheckFault(FileOperation::Read, path);
  const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, size_t{1} << 30));
  DWORD got = 0;
  if (!::ReadFile(Win(file), buffer, wanted, &got, nullptr)) {
    // The other end of a pipe has closed it: the end of the input.
    if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
    ThrowLastError(path);
  }
  return got;
}

void WriteAll(const FileHandle& file, const std::string& path, const char* data, size_t size) {
  CheckFault(FileOperation::Write, path);
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, size_t{1} << 30));
    DWORD put = 0;
    if (!::WriteFile(Win(file), data, chunk, &put, nullptr)) ThrowLastError(path);
    if (put == 0) throw FileError(path, ERROR_DISK_FULL);
    data += put;
    size -= put;
  }
}

void CopyFileContent(const FileHandle& from, const std::string& from_path, const FileHandle& to,
                     const std::string& to_path) {
  CheckFault(FileOperation::Write, to_path);
  CopyBlocks(from, from_path, to, to_path);
}

uint64_t FileSize(const FileHandle& file, const std::string& path) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(Win(file), &size)) ThrowLastError(path);
  return static_cast<uint64_t>(size.QuadPart);
}

void Rewind(const FileHandle& file, const std::string& path) {
  CheckFault(FileOperation::Read, path);
  LARGE_INTEGER start{};
  if (!::SetFilePointerEx(Win(file), start, nullptr, FILE_BEGIN)) ThrowLastError(path);
}

void MoveTo(const FileHandle& file, const std::string& path, uint64_t offset) {
  CheckFault(FileOperation::Read, path);
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(Win(file), to, nullptr, FILE_BEGIN)) ThrowLastError(path);
}

void SyncFile(const FileHandle& file, const std::string& path) {
  CheckFault(FileOperation::Sync, path);
  if (!::FlushFileBuffers(Win(file))) ThrowLastError(path);
}

namespace {

// Renames the file open as `handle` (with the right to delete it) to
// `target`, over a file there only when `replace` is true. False when the
// system refuses, with its error in GetLastError.
bool RenameThroughHandle(HANDLE handle, const std::string& target, bool replace) {
  const std::wstring name = NtPath(target);
  std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) +
                                (name.size() + 1) * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = replace ? TRUE : FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::memcpy(rename->FileName, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
  return ::SetFileInformationByHandle(handle, FileRenameInfo, rename,
                                      static_cast<DWORD>(buffer.size())) != 0;
}

// Opens a file that this run made beside the target by its name, as the
// system's replace and the removal on Ctrl+C do.
HANDLE OpenOwnFile(const std::string& path, DWORD access, DWORD share) {
  return ::CreateFileW(OwnPath(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Which file `path` leads to now: 0, or the system's error.
DWORD IdentityAt(const std::string& path, windows::FileIdentity& identity) {
  const HANDLE handle =
      OpenOwnFile(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (handle == INVALID_HANDLE_VALUE) return ::GetLastError();
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
  const DWORD error = known ? 0 : ::GetLastError();
  ::CloseHandle(handle);
  if (known) identity = IdentityOf(info);
  return error;
}

// The errors with which the system's replace says that it could not keep
// what the old file has (its ACL, its attributes, its streams), could not
// move the two files as it does (the old file may not be removed or
// renamed, in its folder, by this user), or could not handle their names
// (Wine's replace takes none whose folder is near the limit of 259
// characters), none of which writing in place needs.
bool CannotKeep(DWORD error) {
  switch (error) {
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return true;
    default:
      return false;
  }
}

// Finds the old file by its number on the volume, wherever a failed replace
// left it, and gives it back its name. False when it is gone (or on its way
// out) or cannot be moved.
bool ReturnOldFile(const windows::ResolvedTarget& target) {
  if (target.Identity.Index == 0) return false;
  // Any file of the volume tells the system where to look; the folder is one.
  const HANDLE folder = ::CreateFileW(OwnPath(FolderOf(target.Path)).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  FILE_ID_DESCRIPTOR id{};
  id.dwSize = sizeof id;
  id.Type = FileIdType;
  id.FileId.QuadPart = static_cast<LONGLONG>(target.Identity.Index);
  const HANDLE old =
      ::OpenFileById(folder, &id, DELETE | SYNCHRONIZE | FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, 0);
  ::CloseHandle(folder);
  if (old == INVALID_HANDLE_VALUE) return false;
  const FileHandle closer = Own(old);
  BY_HANDLE_FILE_INFORMATION info;
  FILE_STANDARD_INFO standard;
  if (!::GetFileInformationByHandle(old, &info) || IdentityOf(info) != target.Identity ||
      !::GetFileInformationByHandleEx(old, FileStandardInfo, &standard, sizeof standard) ||
      standard.DeletePending) {
    return false;
  }
  return RenameThroughHandle(old, target.Path, false);
}

// Gives the closed pending file's content the free name `target`: moves it
// there, or else copies it into a new file there and flushes that. On
// failure the pending file is kept, as it holds the only copy of the
// network, and the error is thrown.
void PutPendingAt(windows::PendingFile& file, const std::string& target) {
  const HANDLE pending = OpenOwnFile(file.Path, GENERIC_READ | DELETE | SYNCHRONIZE,
                                     FILE_SHARE_READ | FILE_SHARE_DELETE);
  if (pending == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    file.Named = false;
    throw FileError(target, static_cast<int>(error));
  }
  FileHandle handle = Own(pending);
  if (RenameThroughHandle(pending, target, false)) {
    file.Path = target;
    file.Named = false;
    return;
  }
  try {
    const HANDLE created = ::CreateFileW(OwnPath(target).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                         nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) ThrowLastError(target);
    FileHandle copy = Own(created);
    try {
      CopyBlocks(handle, file.Path, copy, target);
      SyncFile(copy, target);
    } catch (...) {
      copy = FileHandle();
      RemoveFileQuietly(target);
      throw;
    }
  } catch (...) {
    file.Named = false;
    throw;
  }
  // The copy is whole and on the disk; the pending file goes.
  const std::string pending_path = std::exchange(file.Path, target);
  file.Named = false;
  if (!SetDeletion(handle, true)) {
    handle = FileHandle();
    RemoveFileQuietly(pending_path);
  }
}

}  // namespace

bool windows::TryCreatePendingFile(const std::string& folder, PendingUse use, PendingFile& file) {
  file = PendingFile();
  file.Folder = folder;
  if (use == PendingUse::Copied) {
    // A work file: nobody else may open it, and it goes with its handle.
    constexpr DWORD kFlags =
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE;
    file.Handle = CreateNewFile(folder, kPendingFilePrefix, GENERIC_READ | GENERIC_WRITE | DELETE,
                                0, kFlags, file.Path, true);
    return file.Handle.IsOpen();
  }
  // Others may remove it once it is kept: the interrupt handler runs on a
  // thread of its own while the run still holds the file open. Until then
  // the mark for deletion keeps everyone else from opening it at all.
  file.Handle = CreateNewFile(folder, kPendingFilePrefix, GENERIC_READ | GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_ATTRIBUTE_NORMAL, file.Path,
                              use == PendingUse::Replacing);
  if (!file.Handle.IsOpen()) return false;
  int error = 0;
  bool refused = false;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(Win(file.Handle), &info)) {
    file.Identity = IdentityOf(info);
  } else {
    error = static_cast<int>(::GetLastError());
  }
  if (error == 0 && use == PendingUse::Replacing) {
    // The system's replace opens the new file by its name with these
    // rights, and so does the removal on Ctrl+C. A folder may let a user
    // create files but not remove them: then only the handle that created
    // the file may, and the old file is written in place instead.
    const HANDLE again = OpenOwnFile(file.Path, SYNCHRONIZE | GENERIC_READ | DELETE | WRITE_DAC,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (again != INVALID_HANDLE_VALUE) {
      ::CloseHandle(again);
    } else {
      refused = ::GetLastError() == ERROR_ACCESS_DENIED;
    }
  }
  // From here the system deletes the file when the program ends, however it
  // ends, until it is kept.
  if (error == 0 && !refused) error = InjectedFault(FileOperation::Open);
  if (error == 0 && !refused && SetDeletion(file.Handle, true)) return true;
  if (error == 0 && !refused) error = static_cast<int>(::GetLastError());
  // Through this handle, which may remove the file where no other may.
  const bool marked = SetDeletion(file.Handle, true);
  file.Handle = FileHandle();
  if (!marked) RemoveFileQuietly(file.Path);
  if (error != 0) throw FileError(file.Path, error);
  return false;
}

windows::PendingFile windows::CreatePendingFile(const std::string& folder) {
  windows::PendingFile file;
  // A new file's folder that refuses it is an error (TryCreatePendingFile
  // throws it).
  TryCreatePendingFile(folder, PendingUse::Moved, file);
  return file;
}

void windows::KeepPendingFile(windows::PendingFile& file) {
  CheckFault(FileOperation::Keep, file.Path);
  if (!SetDeletion(file.Handle, false)) ThrowLastError(file.Path);
  file.Named = true;
}

void windows::ReplaceWithPendingFile(windows::PendingFile& file, const std::string& target) {
  CheckFault(FileOperation::Rename, target);
  // Through the open handle: no other program can open the file between
  // its completion and the move, as a virus scanner might after a close.
  if (!RenameThroughHandle(Win(file.Handle), target, true)) ThrowLastError(target);
  file.Path = target;
  file.Named = false;
}

void windows::SyncReplacement(const windows::PendingFile& file, const std::string& target) {
  // Flushing the file also writes the file system's log, and with it the
  // move's new folder entry.
  CheckFault(FileOperation::SyncFolder, target);
  if (!::FlushFileBuffers(Win(file.Handle))) ThrowLastError(target);
}

FileHandle windows::OpenForWritingInPlace(const std::string& target) {
  CheckFault(FileOperation::Open, target);
  const HANDLE handle = ::CreateFileW(OwnPath(target).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError(target);
  return Own(handle);
}

namespace {

// `path` made whole: Wine's replace, for one, takes no relative paths.
std::wstring WholePath(const std::string& path) {
  std::wstring wide;
  if (!Utf8ToUtf16(path, wide)) throw FileError(path, ERROR_INVALID_NAME);
  return FullPath(path, wide, L"\\\\?\\");
}

}  // namespace

bool windows::SameDestination(const ResolvedTarget& a, const ResolvedTarget& b) {
  if (a.Kind != b.Kind) return false;
  switch (a.Kind) {
    case TargetKind::Regular:
      return a.Identity.Index != 0 && a.Identity == b.Identity;
    case TargetKind::Missing: {
      const std::wstring first = WholePath(a.Path);
      const std::wstring second = WholePath(b.Path);
      return ::CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
                                    static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
    }
    case TargetKind::Special:
      return false;
  }
  return false;
}

namespace {

// The system's replace of `replaced` by the closed file `replacement`: 0, or
// the system's error. Another program (a virus scanner, say) that opened
// the new file since its close is given a moment to let it go, as the
// replace shares it with nobody.
DWORD SystemReplace(const std::wstring& replaced, const std::wstring& replacement) {
  for (int attempt = 1;; ++attempt) {
    // No flags: REPLACEFILE_WRITE_THROUGH is not supported by the system
    // (the new file is flushed after the move instead), and the other two
    // would let it drop the old file's ACL or attributes rather than fail.
    if (::ReplaceFileW(replaced.c_str(), replacement.c_str(), nullptr, 0, nullptr, nullptr)) {
      return 0;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_SHARING_VIOLATION || attempt == 8) return error;
    ::Sleep(static_cast<DWORD>(25 * attempt));
  }
}

// Gives the old file `target` a second name in `folder`, beginning with
// kPendingFilePrefix. False where the file system makes no such names
// (FAT, some network shares) or refuses one.
bool CreateSecondName(const std::string& target, const std::string& folder, std::string& name) {
  const std::wstring old_file = OwnPath(target);
  for (int attempt = 0;; ++attempt) {
    std::string candidate = InFolder(folder, kPendingFilePrefix) + UniqueSuffix();
    CheckFault(FileOperation::Open, candidate);
    if (::CreateHardLinkW(OwnPath(candidate).c_str(), old_file.c_str(), nullptr)) {
      name = std::move(candidate);
      return true;
    }
    const DWORD error = ::GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt >= 100) {
      return false;
    }
  }
}

// Moves the new network, under the pending file's name, over the old file
// through its own handle, in one step, and keeps the handle for the flush.
// WriteInPlace when the old file cannot be replaced so (another program
// has it open, say).
windows::ReplaceOutcome MoveOverTarget(windows::PendingFile& file,
                                       const windows::ResolvedTarget& target) {
  CheckFault(FileOperation::Rename, target.Path);
  const HANDLE moved = OpenOwnFile(file.Path, DELETE | GENERIC_WRITE | SYNCHRONIZE,
                                   FILE_SHARE_READ | FILE_SHARE_DELETE);
  if (moved == INVALID_HANDLE_VALUE) ThrowLastError(target.Path);
  FileHandle handle = Own(moved);
  if (!RenameThroughHandle(moved, target.Path, true)) {
    const DWORD error = ::GetLastError();
    if (CannotKeep(error)) return windows::ReplaceOutcome::WriteInPlace;
    throw FileError(target.Path, static_cast<int>(error));
  }
  file.Handle = std::move(handle);
  file.Path = target.Path;
  file.Named = false;
  return windows::ReplaceOutcome::Replaced;
}

}  // namespace

windows::ReplaceOutcome windows::ReplaceKeepingWhatTheTargetHas(PendingFile& file,
                                                                const ResolvedTarget& target) {
  const std::wstring replaced = WholePath(target.Path);
  // The new file is hidden, a system file or left out of the index as the
  // old one is (as it has changed, it is marked for backup). Windows's
  // replace carries these over itself; Wine's does not.
  CheckFault(FileOperation::Write, file.Path);
  const DWORD old_attributes = ::GetFileAttributesW(replaced.c_str());
  if (old_attributes == INVALID_FILE_ATTRIBUTES) ThrowLastError(target.Path);
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = (old_attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)) |
                         FILE_ATTRIBUTE_ARCHIVE;
  if (!::SetFileInformationByHandle(Win(file.Handle), FileBasicInfo, &basic, sizeof basic)) {
    const DWORD error = ::GetLastError();
    if (!CannotKeep(error)) throw FileError(file.Path, static_cast<int>(error));
    file.Handle = FileHandle();
    return ReplaceOutcome::WriteInPlace;
  }
  file.Handle = FileHandle();
  const std::wstring replacement = WholePath(file.Path);

  // The system's replace is not one step: it moves the old file aside
  // before it moves the new one in (Wine's does, and Windows documents
  // failures that leave the old file moved or removed), and meanwhile the
  // target's name leads nowhere. So it replaces a second name of the old
  // file, from which the new file takes all the old one has, and the new
  // file then takes the target's name in one move.
  std::string second;
  if (!CreateSecondName(target.Path, file.Folder, second)) {
    // No second names here: the system's replace of the target itself.
    CheckFault(FileOperation::Rename, target.Path);
    const DWORD error = SystemReplace(replaced, replacement);
    if (error != 0) return SettleFailedReplace(file, target, error);
    file.Path = target.Path;
    file.Named = false;
    return ReplaceOutcome::Replaced;
  }
  // Ctrl+C removes the second name too, which leaves the old file as it is.
  const RemovedOnInterrupt second_guard(second);
  const DWORD error = SystemReplace(WholePath(second), replacement);
  windows::FileIdentity now;
  const auto holds = [&](const windows::FileIdentity& file_there) {
    return file_there.Index != 0 && IdentityAt(second, now) == 0 && now == file_there;
  };
  if (error != 0 && !holds(file.Identity)) {
    // The new file has its own name still. The second name goes, unless
    // the replace moved it aside or removed it; the old file keeps the
    // target's name in every case.
    if (holds(target.Identity)) RemoveFileQuietly(second);
    if (CannotKeep(error)) return ReplaceOutcome::WriteInPlace;
    throw FileError(target.Path, static_cast<int>(error));
  }
  // The new file, with what the old one has, is under the second name.
  file.Path = second;
  return MoveOverTarget(file, target);
}

windows::ReplaceOutcome windows::SettleFailedReplace(PendingFile& file,
                                                     const ResolvedTarget& target,
                                                     unsigned long error) {
  windows::FileIdentity now;
  const DWORD looked = IdentityAt(target.Path, now);
  const bool known = target.Identity.Index != 0;
  if (looked == 0 && known && now == target.Identity) {
    // Both files have their own names still.
    if (CannotKeep(error)) return ReplaceOutcome::WriteInPlace;
    throw FileError(target.Path, static_cast<int>(error));
  }
  if (looked == 0 && file.Identity.Index != 0 && now == file.Identity) {
    file.Path = target.Path;
    file.Named = false;
    return ReplaceOutcome::Replaced;
  }
  // Another file has the name, or it cannot be told which: nothing is
  // moved.
  if (looked != ERROR_FILE_NOT_FOUND || !known) {
    throw FileError(target.Path, static_cast<int>(error));
  }
  // The name is free: the replace moved the old file away, or removed it.
  if (ReturnOldFile(target)) return ReplaceOutcome::WriteInPlace;
  PutPendingAt(file, target.Path);
  return ReplaceOutcome::Replaced;
}

void windows::ReopenPendingFile(PendingFile& file) {
  const HANDLE handle =
      OpenOwnFile(file.Path, GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError(file.Path);
  file.Handle = Own(handle);
  if (!SetDeletion(file.Handle, true)) ThrowLastError(file.Path);
  file.Named = false;
}

void windows::ReserveRoom(const FileHandle& old, const std::string& target, uint64_t size) {
  CheckFault(FileOperation::Reserve, target);
  LARGE_INTEGER current{};
  if (!::GetFileSizeEx(Win(old), &current)) ThrowLastError(target);
  // An allocation below the file's size would cut the file.
  const uint64_t wanted = std::max(size, static_cast<uint64_t>(current.QuadPart));
  FILE_ALLOCATION_INFO allocation{};
  allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(wanted);
  if (::SetFileInformationByHandle(Win(old), FileAllocationInfo, &allocation,
                                   sizeof allocation)) {
    return;
  }
  const DWORD error = ::GetLastError();
  if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED &&
      error != ERROR_INVALID_FUNCTION && error != ERROR_CALL_NOT_IMPLEMENTED) {
    throw FileError(target, static_cast<int>(error));
  }
  // A file system that reserves nothing: what it has free must at least
  // cover what the file grows by.
  ULARGE_INTEGER free_to_user{};
  if (!::GetDiskFreeSpaceExW(UserPath(FolderOf(target)).c_str(), &free_to_user, nullptr,
                             nullptr)) {
    return;
  }
  const uint64_t growth = wanted - static_cast<uint64_t>(current.QuadPart);
  if (growth > free_to_user.QuadPart) throw FileError(target, ERROR_DISK_FULL);
}

void windows::CopyOver(PendingFile& file, const FileHandle& old, const std::string& target) {
  Rewind(file.Handle, file.Path);
  Rewind(old, target);
  CopyFileContent(file.Handle, file.Path, old, target);
  // The old file ends where the new content does.
  CheckFault(FileOperation::Write, target);
  if (!::SetEndOfFile(Win(old))) ThrowLastError(target);
  SyncFile(old, target);
}

void windows::SyncReplacedTarget(PendingFile& file, const std::string& target) {
  // Flushing the file also writes the file system's log, and with it the
  // replace's folder entries.
  CheckFault(FileOperation::SyncFolder, target);
  if (!file.Handle.IsOpen()) {
    const HANDLE handle =
        ::CreateFileW(OwnPath(target).c_str(), GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) ThrowLastError(target);
    file.Handle = Own(handle);
  }
  if (!::FlushFileBuffers(Win(file.Handle))) ThrowLastError(target);
}

void RemoveFileQuietly(const std::string& path) noexcept {
  if (path.empty()) return;
  try {
    ::DeleteFileW(OwnPath(path).c_str());
  } catch (...) {
    // A path that cannot name a file names nothing to remove.
  }
}

std::string TemporaryFolder() {
  wchar_t buffer[MAX_PATH + 2];
  const DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
  if (length == 0 || length > MAX_PATH + 1) return ".";
  std::wstring folder(buffer, length);
  // "C:\Temp\" names the folder without its last backslash; "C:\" keeps it.
  if (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  return Utf16ToUtf8(folder);
}

std::string FolderOf(std::string_view path) {
  // "\\?\C:\x.net" and "\\?\UNC\server\share\x.net": the rules apply behind the prefix.
  constexpr std::string_view kLongPrefix = "\\\\?\\";
  if (path.starts_with(kLongPrefix) && path.size() > kLongPrefix.size()) {
    return std::string(kLongPrefix) + FolderOf(path.substr(kLongPrefix.size()));
  }
  const size_t slash = path.find_last_of("/\\");
  const bool has_drive = path.size() >= 2 && path[1] == ':';
  if (slash == std::string_view::npos) return has_drive ? std::string(path.substr(0, 2)) : ".";
  // The root of a drive, or of the current drive, keeps its separator.
  if (slash == 0 || (has_drive && slash == 2)) return std::string(path.substr(0, slash + 1));
  return std::string(path.substr(0, slash));
}

windows::ResolvedTarget windows::ResolveOutputTarget(const std::string& path) {
  windows::ResolvedTarget target;
  target.Path = path;
  const std::wstring wide = UserPath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    throw FileError(path, ERROR_ACCESS_DENIED);
  }
  // Open what the path names, through links, only to learn what it is.
  const HANDLE handle =
      ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // Nothing there yet (a link to nothing included): the file is made at
    // `path`. A missing folder fails when the file is created, as it would
    // without this look.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return target;
    throw FileError(path, static_cast<int>(error));
  }
  std::unique_ptr<void, decltype(&::CloseHandle)> closer(handle, &::CloseHandle);
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    target.Kind = windows::TargetKind::Special;
    return target;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) ThrowLastError(path);
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw FileError(path, ERROR_ACCESS_DENIED);
  }
  target.Identity = IdentityOf(info);
  target.Links = info.nNumberOfLinks;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // A link: the file it leads to is replaced, and the link stays.
    wchar_t buffer[32768];
    const DWORD length = ::GetFinalPathNameByHandleW(handle, buffer, 32768,
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= 32768) ThrowLastError(path);
    std::wstring final_path(buffer, length);
    if (final_path.starts_with(L"\\\\?\\UNC\\")) {
      final_path = L"\\\\" + final_path.substr(8);
    } else if (final_path.starts_with(L"\\\\?\\")) {
      final_path = final_path.substr(4);
    }
    target.Path = Utf16ToUtf8(final_path);
  }
  closer.reset();
  CheckWritable(target.Path);
  target.Kind = windows::TargetKind::Regular;
  return target;
}

}  // namespace rowlink
