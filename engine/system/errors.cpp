#include "engine/system/errors.h"

#include <new>

#include "engine/messages.h"

namespace rowlink {

EInOutError::EInOutError(int code, std::string message, std::string path, int system_error)
    : RowlinkError(message), code_(code), path_(std::move(path)), system_error_(system_error) {}

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2: return "The specified file was not found";
    // The "%s" is part of the message, as users know it; it stays.
    case 3: return "Invalid file name - %s";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return messages::Fill(messages::kInOutError, {std::to_string(code)});
  }
}

EInOutError FileError(std::string_view path, int system_error) {
  // Some system numbers coincide with classic codes (EIO is 5), so an error
  // without a classic code takes the generic text rather than the table.
  const int classic = ClassicInOutCode(system_error);
  const int code = classic != 0 ? classic : system_error;
  std::string message = classic != 0
                            ? InOutErrorMessage(classic)
                            : messages::Fill(messages::kInOutError, {std::to_string(system_error)});
  return EInOutError(code, std::move(message), std::string(path), system_error);
}

std::vector<std::string> ErrorLines(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
    return {std::string(messages::kOutOfMemory)};
  }
  std::vector<std::string> lines{error.what()};
  if (const auto* file_error = dynamic_cast<const EInOutError*>(&error)) {
    std::string description = SystemErrorDescription(file_error->SystemError());
    if (!description.empty()) lines.push_back(std::move(description));
    if (!file_error->Path().empty()) {
      lines.push_back(messages::Fill(messages::kErrorFile, {file_error->Path()}));
    }
  }
  return lines;
}

}  // namespace rowlink
