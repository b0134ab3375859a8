// The Info window on the Win32 API: the program's name, version, a short
// description and the link to the user guide (places at 96 pixels per
// inch). Closing it hides it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/views.h"
#include "ui/win32/window_base.h"

namespace rowlink::ui {
class TForm2;
}

namespace rowlink::ui::win32 {

class InfoWindow : public WindowBase, public InfoWindowView {
 public:
  InfoWindow();
  ~InfoWindow() override;

  // Shows `address` as the link and hands clicks on it to `logic`, which
  // must outlive the window.
  void Connect(TForm2* logic, const std::string& address);

  void Show(bool centred) override;
  void OpenAddress(const std::string& address) override;

  // Label1, Label2, Memo2 and Label3 by their design names.
  HWND Part(std::string_view name) const;

 private:
  void OnCreate() override;
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Layout(int dpi) override;
  void ShowLink();

  TForm2* logic_ = nullptr;
  std::string address_;
  HWND name_ = nullptr;
  HWND version_ = nullptr;
  HWND description_ = nullptr;
  HWND link_ = nullptr;
  HFONT font_ = nullptr;
  HFONT name_font_ = nullptr;
  HFONT version_font_ = nullptr;
  HFONT link_font_ = nullptr;
};

// `text` shortened in its middle with "..." so that `width_of` it is at
// most `room`; as it is when it fits.
std::wstring ShortenInMiddle(const std::wstring& text, int room,
                             const std::function<int(const std::wstring&)>& width_of);

}  // namespace rowlink::ui::win32
