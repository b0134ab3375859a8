// The file layer on Windows. It keeps the promises of file_io.h with the
// Windows calls that do the same as their POSIX counterparts: paths arrive
// as UTF-8 and go to the system as UTF-16, new files are created
// exclusively (CREATE_NEW), work files are removed by the system when their
// handle closes (FILE_FLAG_DELETE_ON_CLOSE), and the new network file is
// marked for deletion until it is complete, then moved over the old one in
// one step through its own handle. A file open for reading or writing lets
// other programs only read it meanwhile.
#include "engine/file_io.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/errors.h"
#include "engine/file_faults.h"
#include "engine/unique_name.h"
#include "engine/output_file.h"
#include "engine/utf16.h"
#include "engine/windows/pending_file.h"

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

// Creates a new file named `prefix` and a unique suffix in `folder`.
FileHandle CreateNewFile(const std::string& folder, std::string_view prefix, DWORD access,
                         DWORD share, DWORD flags, std::string& path) {
  std::string base = folder;
  if (!base.empty() && base.back() != '/' && base.back() != '\\' && base.back() != ':') base += '\\';
  base.append(prefix);
  for (int attempt = 0;; ++attempt) {
    std::string name = base + UniqueSuffix();
    CheckFault(FileOperation::Open, name);
    const HANDLE handle = ::CreateFileW(OwnPath(name).c_str(), access, share, nullptr, CREATE_NEW,
                                        flags, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      path = std::move(name);
      return Own(handle);
    }
    const DWORD error = ::GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt >= 100) {
      throw FileError(name, static_cast<int>(error));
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

void Rewind(const FileHandle& file, const std::string& path) {
  CheckFault(FileOperation::Read, path);
  LARGE_INTEGER start{};
  if (!::SetFilePointerEx(Win(file), start, nullptr, FILE_BEGIN)) ThrowLastError(path);
}

void SyncFile(const FileHandle& file, const std::string& path) {
  CheckFault(FileOperation::Sync, path);
  if (!::FlushFileBuffers(Win(file))) ThrowLastError(path);
}

windows::PendingFile windows::CreatePendingFile(const std::string& folder) {
  windows::PendingFile file;
  file.Folder = folder;
  // Others may remove it once it is kept: the interrupt handler runs on a
  // thread of its own while the run still holds the file open. Until then
  // the mark for deletion keeps everyone else from opening it at all.
  file.Handle = CreateNewFile(folder, kPendingFilePrefix, GENERIC_READ | GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_ATTRIBUTE_NORMAL, file.Path);
  // From here the system deletes the file when the program ends, however it
  // ends, until it is kept.
  int error = InjectedFault(FileOperation::Open);
  if (error == 0 && !SetDeletion(file.Handle, true)) error = static_cast<int>(::GetLastError());
  if (error != 0) {
    file.Handle = FileHandle();
    RemoveFileQuietly(file.Path);
    throw FileError(file.Path, error);
  }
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
  const std::wstring name = NtPath(target);
  std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) +
                                (name.size() + 1) * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::memcpy(rename->FileName, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
  if (!::SetFileInformationByHandle(Win(file.Handle), FileRenameInfo, rename,
                                    static_cast<DWORD>(buffer.size()))) {
    ThrowLastError(target);
  }
  file.Path = target;
}

void windows::SyncReplacement(const windows::PendingFile& file, const std::string& target) {
  // Flushing the file also writes the file system's log, and with it the
  // move's new folder entry.
  CheckFault(FileOperation::SyncFolder, target);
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
