// The POSIX half of the table of I/O error codes (engine/system/errors.h).
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/system/errors.h"

namespace rowlink {

int ClassicInOutCode(int system_error) {
  switch (system_error) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;
    case ENOSPC:
    case EDQUOT: return 101;
    default: return 0;
  }
}

std::string SystemErrorDescription(int system_error) {
  if (system_error == 0) return {};
  // The GNU strerror_r gives a text, perhaps not in the buffer; an unknown
  // number gives "Unknown error N", which says no more than the message.
  char buffer[256];
  const std::string text = ::strerror_r(system_error, buffer, sizeof buffer);
  if (text.starts_with("Unknown error")) return {};
  return text;
}

}  // namespace rowlink
