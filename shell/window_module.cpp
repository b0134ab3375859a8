#include "shell/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/file_io.h"
#include "shell/exit_codes.h"
#include "ui/messages.h"
#include "ui/qt/module.h"

namespace rowlink {
namespace {

// The folder of the program's own file, whatever name or link it was
// started by; empty when the system does not say.
std::string ProgramFolder() {
  std::vector<char> path(4096);
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
  const std::string program(path.data(), static_cast<size_t>(length));
  return program.substr(0, program.rfind('/'));
}

std::string WindowModulePath(const std::string& program_folder) {
  const std::string beside = program_folder + "/" + ui::qt::kWindowModuleFile;
  if (IsRegularFile(beside)) return beside;
  return program_folder + "/" ROWLINK_INSTALLED_MODULE_FOLDER "/" + ui::qt::kWindowModuleFile;
}

}  // namespace

int RunWindowModule(int& argc, char** argv, std::ostream& errors) {
  const std::string folder = ProgramFolder();
  // Loaded by its full path from the program's own folder, never searched
  // for along the library path.
  void* module =
      folder.empty() ? nullptr : ::dlopen(WindowModulePath(folder).c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = module ? ::dlsym(module, ui::qt::kWindowModuleEntryName) : nullptr;
  if (entry == nullptr) {
    const char* reason = ::dlerror();
    errors << messages::kWindowsNotOpened << '\n';
    if (reason != nullptr) errors << reason << '\n';
    return kExitFailure;
  }
  // The module stays loaded until the process ends: Qt's own clean-up runs
  // at exit.
  return reinterpret_cast<ui::qt::WindowModuleEntry>(entry)(&argc, argv);
}

}  // namespace rowlink
