// The Info window on the Win32 API: the controls of its description
// (ui/info_form.h): the program's name, version, a short description and
// the link to the user guide. Closing it hides it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "ui/info_form.h"
#include "ui/views.h"
#include "ui/win32/window_base.h"

namespace rowlink::ui {
class InfoWindowLogic;
}

namespace rowlink::ui::win32 {

class InfoWindow : public WindowBase, public InfoWindowView {
 public:
  InfoWindow();
  // Routes no click from its start on.
  ~InfoWindow() override;

  // Shows `address` as the link and hands clicks on it to `logic` from now
  // on, or to nothing; `logic` must outlive the routing.
  void Connect(InfoWindowLogic* logic, const std::string& address);

  void Show(bool centred) override;
  void OpenAddress(const std::string& address) override;

  // The control of the window's description that `control` names.
  HWND Part(InfoControl control) const { return parts_[static_cast<size_t>(control)]; }

 private:
  void OnCreate() override;
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Layout(int dpi) override;
  void ShowLink();

  InfoWindowLogic* logic_ = nullptr;
  std::string address_;
  std::array<HWND, std::size(kInfoControls)> parts_{};
  // The window's font, and each control's own font (nullptr: the window's).
  HFONT font_ = nullptr;
  std::array<HFONT, std::size(kInfoControls)> own_fonts_{};
  HFONT link_font_ = nullptr;
};

// `text` shortened in its middle with "..." so that `width_of` it is at
// most `room`; as it is when it fits.
std::wstring ShortenInMiddle(const std::wstring& text, int room,
                             const std::function<int(const std::wstring&)>& width_of);

}  // namespace rowlink::ui::win32
