#include "shell/window_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/system/file_io.h"
#include "engine/system/program_name.h"
#include "shell/exit_codes.h"
#include "ui/messages.h"
#include "ui/window_entry.h"

namespace rowlink {
namespace {

// The installed module's folder. `cmake --install` writes its absolute path
// into the installed program, behind this marker (shell/CMakeLists.txt); in
// a build the place stays empty. Volatile, so that the program reads what
// the install wrote there rather than what the compiler saw.
constexpr size_t kMarkerLength = sizeof(ROWLINK_MODULE_FOLDER_MARKER) - 1;
volatile char g_installed_module_folder[ROWLINK_MODULE_FOLDER_PLACE] = ROWLINK_MODULE_FOLDER_MARKER;

std::string InstalledModuleFolder() {
  std::string folder;
  for (size_t at = kMarkerLength; at < sizeof(g_installed_module_folder); ++at) {
    const char c = g_installed_module_folder[at];
    if (c == '\0') break;
    folder += c;
  }
  // Only an absolute path: a folder named from wherever the program was
  // started or copied to could be anyone's.
  return folder.starts_with('/') ? folder : std::string();
}

// Beside the program, as in a build; else in the folder the install wrote
// into the program. Never a folder named relative to the program: a copy of
// it in a folder of its own below /tmp would load a module that another
// user put beside that folder.
std::string WindowModulePath() {
  const std::string program_folder = ProgramFolder();
  const std::string beside = program_folder + "/" + ui::kWindowModuleFile;
  if (!program_folder.empty() && IsRegularFile(beside)) return beside;
  const std::string installed = InstalledModuleFolder();
  return installed.empty() ? beside : installed + "/" + ui::kWindowModuleFile;
}

std::string SystemReason(const std::string& path, int error) {
  return path + ": " + std::strerror(error);
}

// Whether only root and the user the program runs as may change `info`'s
// file: it belongs to one of them, and neither its group nor others may
// write to it.
bool OnlyUserOrRootMayChange(const struct stat& info) {
  return (info.st_uid == 0 || info.st_uid == ::geteuid()) &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The same for a folder on the way to the module. A sticky folder that
// everyone may write (/tmp) is safe too when it belongs to root or the
// user: others may add names to it, but not rename or remove those of
// root's and the user's, which is all the way to the module passes.
bool FolderOnlyUserOrRootMayChange(const struct stat& info) {
  const bool owned = info.st_uid == 0 || info.st_uid == ::geteuid();
  return owned && ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0);
}

// Whether the file `fd` (`size` bytes) is an ELF file that ends before its
// headers or segments do. The dynamic loader maps the segments, and reading
// a page of one that lies past the end of the file would end the program
// with SIGBUS. A file that is no ELF file of this program's kind is left to
// the loader, which reads rather than maps what it checks and refuses such
// a file with its own reason.
bool IsCutShort(int fd, off_t size) {
  using Header = ElfW(Ehdr);
  using Segment = ElfW(Phdr);
  const auto file_size = static_cast<uint64_t>(size);
  Header header{};
  const size_t wanted = file_size < sizeof header ? static_cast<size_t>(file_size) : sizeof header;
  if (::pread(fd, &header, wanted, 0) != static_cast<ssize_t>(wanted)) return true;
  if (std::memcmp(header.e_ident, ELFMAG, wanted < SELFMAG ? wanted : SELFMAG) != 0) return false;
  if (wanted < sizeof header) return true;
  const bool little_endian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
      header.e_ident[EI_DATA] != (little_endian ? ELFDATA2LSB : ELFDATA2MSB) ||
      header.e_phentsize != sizeof(Segment)) {
    return false;
  }
  // Offsets and sizes as the file gives them, added without overflow.
  auto inside = [file_size](uint64_t offset, uint64_t length) {
    return offset <= file_size && length <= file_size - offset;
  };
  if (!inside(header.e_phoff, uint64_t{header.e_phnum} * sizeof(Segment))) return true;
  // The section headers come last in the file, so a file cut anywhere
  // loses them; the loader does not need them.
  const uint64_t sections = header.e_shnum == 0 ? 1 : header.e_shnum;
  if (header.e_shoff != 0 && !inside(header.e_shoff, sections * header.e_shentsize)) return true;
  std::vector<Segment> segments(header.e_phnum);
  const size_t bytes = segments.size() * sizeof(Segment);
  if (::pread(fd, segments.data(), bytes, static_cast<off_t>(header.e_phoff)) !=
      static_cast<ssize_t>(bytes)) {
    return true;
  }
  for (const Segment& segment : segments) {
    if (!inside(segment.p_offset, segment.p_filesz)) return true;
  }
  return false;
}

// Why the module at `path` may not be loaded, as the line to show under
// "The windows could not be opened."; empty when it may. Neither the module
// nor any folder it lies in, up to the root, may be changed by another
// user: the program would run whatever they put there. Sets `real` to the
// module's path with every link resolved, which is the file to load.
std::string Refusal(const std::string& path, std::string& real) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return SystemReason(path, errno);
  real = resolved;
  std::free(resolved);

  const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return SystemReason(real, errno);
  struct stat info;
  std::string refusal;
  if (::fstat(fd, &info) != 0) {
    refusal = SystemReason(real, errno);
  } else if (!OnlyUserOrRootMayChange(info)) {
    refusal = messages::Fill(messages::kWindowModuleUnsafe, {real});
  } else if (S_ISREG(info.st_mode) && IsCutShort(fd, info.st_size)) {
    refusal = messages::Fill(messages::kWindowModuleIncomplete, {real});
  }
  ::close(fd);
  if (!refusal.empty()) return refusal;

  // The folders, from the module's own up to the root.
  for (std::string folder = real.substr(0, real.rfind('/'));; folder.resize(folder.rfind('/'))) {
    const std::string shown = folder.empty() ? "/" : folder;
    if (::lstat(shown.c_str(), &info) != 0) return SystemReason(shown, errno);
    if (!FolderOnlyUserOrRootMayChange(info)) {
      return messages::Fill(messages::kWindowModuleUnsafe, {shown});
    }
    if (folder.empty()) return {};
  }
}

int NotOpened(std::ostream& errors, const std::string& reason) {
  errors << messages::kWindowsNotOpened << '\n';
  if (!reason.empty()) errors << reason << '\n';
  return kExitFailure;
}

}  // namespace

int RunWindowModule(int& argc, char** argv, const std::string& input_file,
                    std::ostream& errors) {
  std::string path;
  if (std::string refusal = Refusal(WindowModulePath(), path); !refusal.empty()) {
    return NotOpened(errors, refusal);
  }
  // Loaded by the full path that was checked, never searched for along the
  // library path.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = module ? ::dlsym(module, ui::kWindowModuleEntryName) : nullptr;
  if (entry == nullptr) {
    const char* reason = ::dlerror();
    return NotOpened(errors, reason ? reason : "");
  }
  // The module stays loaded until the process ends: Qt's own clean-up runs
  // at exit.
  return reinterpret_cast<ui::WindowModuleEntry>(entry)(
      &argc, argv, input_file.empty() ? nullptr : input_file.c_str());
}

}  // namespace rowlink
