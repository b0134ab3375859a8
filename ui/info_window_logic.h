// The Info window's logic: the program's name, version, a short description
// and the link to the user guide (their texts, the version's among them, are
// in info_form.h). There is only ever one Info window.
#pragma once

#include <string>
#include <string_view>

#include "ui/info_form.h"
#include "ui/views.h"

namespace rowlink::ui {

class InfoWindowLogic {
 public:
  // `view` must outlive the object. `user_guide_address` is what the link
  // shows and opens.
  InfoWindowLogic(InfoWindowView& view, std::string user_guide_address);

  // Shows the window, not modal, and brings it to the front; the first time
  // in the middle of the screen, later where the user left it.
  void ShowInfo();

  // Opens the user guide: hands the caption of the link that was clicked
  // (`sender_caption`) to the desktop. A failure stays silent.
  void OnGuideLinkClicked(const std::string& sender_caption);

  const std::string& UserGuideAddress() const { return address_; }

  // Where the link leads: `configured` when the build sets one, otherwise
  // the user guide that ships in `program_folder` (UTF-8), as it does in the
  // build folder and on Windows. Where there is none, and the guide is in
  // `installed_guide_folder` (relative to `program_folder`, folders separated
  // by "/", as an installed copy on Linux keeps it), the link leads there.
  static std::string UserGuideAddressFor(std::string_view configured,
                                         const std::string& program_folder,
                                         std::string_view installed_guide_folder = {});

 private:
  InfoWindowView& view_;
  std::string address_;
  bool shown_before_ = false;
};

}  // namespace rowlink::ui
