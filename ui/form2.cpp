#include "ui/form2.h"

#include "ui/window_text.h"

namespace rowlink::ui {

TForm2::TForm2(InfoWindowView& view, std::string user_guide_address)
    : view_(view), address_(std::move(user_guide_address)) {}

void TForm2::ShowInfo() {
  view_.Show(/*centred=*/!shown_before_);
  shown_before_ = true;
}

void TForm2::Label3Click(const std::string& sender_caption) { view_.OpenAddress(sender_caption); }

std::string TForm2::UserGuideAddressFor(std::string_view configured,
                                        const std::string& program_folder) {
  if (!configured.empty()) return std::string(configured);
  std::string path = program_folder;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return FileAddress(path + "user-guide.html");
}

}  // namespace rowlink::ui
