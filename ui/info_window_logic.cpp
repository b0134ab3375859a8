/*
 * Keeps the Info window's behaviour apart from its widgets: the view does the showing and the
 * opening, while this object remembers whether the window was shown before and holds the guide's
 * address. UserGuideAddressFor picks the configured address, else the guide beside the program,
 * else one in an installed folder, joining the paths with Beneath.
 */
#include "ui/info_window_logic.h"

#include "engine/system/file_io.h"
#include "ui/window_text.h"

namespace rowlink::ui {
namespace {

constexpr std::string_view kUserGuideFile = "user-guide.html";

// `folder` with `relative` appended, each ".." in it taking away the folder
// before it, so that the address names the guide without detours.
std::string Beneath(std::string folder, std::string_view relative) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  // Example: "/opt/rowlink/bin/" with "../share/doc" loses its trailing slash, ".." cuts it to
  // "/opt/rowlink", and the parts give "/opt/rowlink/share/doc"; empty and "." parts add nothing.
  while (!relative.empty()) {
    const size_t slash = relative.find('/');
    const std::string_view part = relative.substr(0, slash);
    relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
    if (part == "..") {
      const size_t cut = folder.find_last_of("/\\");
      // A folder with no separator left becomes empty, and ".." on "/usr" or "/" keeps the root
      // "/".
      folder.resize(cut == std::string::npos ? 0 : (cut == 0 ? 1 : cut));
    } else if (!part.empty() && part != ".") {
      if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
      folder += part;
    }
  }
  return folder;
}

}  // namespace

InfoWindowLogic::InfoWindowLogic(InfoWindowView& view, std::string user_guide_address)
    : view_(view), address_(std::move(user_guide_address)) {}

void InfoWindowLogic::ShowInfo() {
  // Only the first call asks for centring; later calls leave the window where it was.
  view_.Show(/*centred=*/!shown_before_);
  shown_before_ = true;
}

void InfoWindowLogic::OnGuideLinkClicked(const std::string& sender_caption) {
  view_.OpenAddress(sender_caption);
}

std::string InfoWindowLogic::UserGuideAddressFor(std::string_view configured,
                                                 const std::string& program_folder,
                                                 std::string_view installed_guide_folder) {
  if (!configured.empty()) return std::string(configured);
  const std::string beside = Beneath(program_folder, kUserGuideFile);
  // The installed folder is only tried when no guide lies beside the program.
  if (!installed_guide_folder.empty() && !FileExists(beside)) {
    const std::string installed =
        Beneath(Beneath(program_folder, installed_guide_folder), kUserGuideFile);
    if (FileExists(installed)) return FileAddress(installed);
  }
  // If neither guide exists, the link still leads beside the program.
  return FileAddress(beside);
}

}  // namespace rowlink::ui
