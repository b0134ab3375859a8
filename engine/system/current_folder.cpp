#include "engine/system/current_folder.h"

#include <filesystem>
#include <system_error>

#include "engine/text.h"

namespace rowlink {
namespace {

bool EndsWithFolded(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  for (size_t i = 0; i < ending.size(); ++i) {
    if (FoldByte(static_cast<unsigned char>(tail[i])) !=
        FoldByte(static_cast<unsigned char>(ending[i]))) {
      return false;
    }
  }
  return true;
}

// On Windows the path's UTF-16 as UTF-8; elsewhere its bytes as they are.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

std::string CurrentFolderHolding(std::span<const std::string_view> endings) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::current_path(error);
  if (error) return {};
  // A folder of many files is read only until the first one that counts.
  fs::directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const std::string name = Utf8(entry->path().filename());
    bool counts = false;
    for (const std::string_view ending : endings) counts = counts || EndsWithFolded(name, ending);
    std::error_code kind_error;
    if (counts && entry->is_regular_file(kind_error)) return Utf8(folder / "");
  }
  return {};
}

}  // namespace rowlink
