// The POSIX half of the table of I/O error codes (engine/errors.h).
#include <cerrno>

#include "engine/errors.h"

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

}  // namespace rowlink
