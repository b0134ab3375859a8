// The errors that leave a run or the command line. Each carries the exact text
// that the user is shown; the batch entry turns them into one line on standard
// error and exit code 1, and the window shows the text in a message box.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/messages.h"

namespace rowlink {

// Base of every error of the program. what() is the user-facing message.
class RowlinkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // The error's class name as the user sees it, for instance "EInOutError".
  virtual const char* ClassName() const = 0;
};

// A file operation failed. `Code` is the classic I/O error number (2 file not
// found, 3 invalid file name, 4 too many open files, 5 access denied, 101 disk
// full), or the system's own error number for an error without such a code;
// `Path` and `SystemError` tell where and why, for logs and tests.
class EInOutError : public RowlinkError {
 public:
  EInOutError(int code, std::string message, std::string path, int system_error);
  const char* ClassName() const override { return "EInOutError"; }
  int Code() const { return code_; }
  const std::string& Path() const { return path_; }
  int SystemError() const { return system_error_; }

 private:
  int code_;
  std::string path_;
  int system_error_;
};

// A text that should hold a whole number does not.
class EConvertError : public RowlinkError {
 public:
  using RowlinkError::RowlinkError;
  const char* ClassName() const override { return "EConvertError"; }
};

// The input holds a line longer than a run reads (kMaxLineBytes, in
// line_reader.h). `Path` and `LineNumber` (counted from 1, skipped lines
// included) tell where, for logs and tests; the message is the same for
// every such line.
class ELineTooLong : public RowlinkError {
 public:
  ELineTooLong(std::string path, int64_t line_number)
      : RowlinkError(std::string(messages::kLineTooLong)),
        path_(std::move(path)),
        line_number_(line_number) {}
  const char* ClassName() const override { return "ELineTooLong"; }
  const std::string& Path() const { return path_; }
  int64_t LineNumber() const { return line_number_; }

 private:
  std::string path_;
  int64_t line_number_;
};

// The message of an I/O error `code`: "The specified file was not found",
// "File access denied", ..., or "I/O error <code>" for a code without a text.
std::string InOutErrorMessage(int code);

// The error for a failed file operation on `path` with the system's error
// number `system_error`: errno on POSIX, GetLastError() on Windows.
// POSIX: ENOENT gives code 2, ENOTDIR and ENAMETOOLONG 3, EMFILE and ENFILE
// 4, EACCES, EPERM, EROFS and EISDIR 5, ENOSPC and EDQUOT 101.
// Windows: ERROR_FILE_NOT_FOUND gives 2; ERROR_PATH_NOT_FOUND,
// ERROR_INVALID_DRIVE, ERROR_INVALID_NAME, ERROR_BAD_PATHNAME,
// ERROR_FILENAME_EXCED_RANGE and ERROR_DIRECTORY 3; ERROR_TOO_MANY_OPEN_FILES
// 4; ERROR_ACCESS_DENIED and ERROR_WRITE_PROTECT 5; ERROR_HANDLE_DISK_FULL and
// ERROR_DISK_FULL 101.
// Each comes with its message; any other error gives "I/O error <number>".
EInOutError FileError(std::string_view path, int system_error);

// The system's own description of its error number `system_error` (errno on
// POSIX, by strerror; GetLastError() on Windows, by FormatMessageW, in the
// system's language), in UTF-8 and without a line end; empty for 0 or a
// number the system has no text for. Each system's errors.cpp holds it.
std::string SystemErrorDescription(int system_error);

// What the user is told of `error`, a line each: its message first, as the
// program's users know it (for std::bad_alloc messages::kOutOfMemory); for a file error
// then the system's description, when it has one, and the file
// (messages::kErrorFile), when the error names one. The window shows the
// lines in its message box and the Report, the command line on standard
// error below its first line.
std::vector<std::string> ErrorLines(const std::exception& error);

// The classic I/O error code of the system's error number `system_error`,
// by the table above, or 0 when it has none. Each system's errors.cpp
// (engine/system/posix/, engine/system/windows/) holds its half of the table.
int ClassicInOutCode(int system_error);

}  // namespace rowlink
