// What the POSIX file layer's units share: descriptors and the creation of
// the program's own files, relative to a folder's descriptor so that a
// long path is looked up once and the names made beside it stay short.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "engine/system/file_io.h"

namespace rowlink::posix {

// A descriptor always fits in the handle's integer.
inline int Fd(const FileHandle& file) { return static_cast<int>(file.Native()); }

// Creates a new file `prefix` + a unique suffix in the folder `folder_fd`
// (AT_FDCWD: `prefix` is a path of its own), with the permission bits
// `mode` less the umask. `name` gets the name as it was made (relative to
// the folder). An error names `reported`: the file the user knows of (the
// network, or the folder of the work files), never the made name, which
// the user did not give and cannot act on.
FileHandle CreateNamedFile(int folder_fd, const std::string& reported, std::string_view prefix,
                           mode_t mode, std::string& name);

// An unnamed file in the folder `folder_fd` (AT_FDCWD: the folder `where`,
// else "."), where its file system offers one: a handle that is not open
// means it does not.
FileHandle CreateUnnamedIn(int folder_fd, const std::string& where, mode_t mode);

// `name` in `folder`, for messages.
std::string InFolder(const std::string& folder, std::string_view name);

}  // namespace rowlink::posix
