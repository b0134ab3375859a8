#include "ui/win32/info_window.h"

#include <algorithm>

#include "ui/info_window_logic.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_scale.h"

namespace rowlink::ui::win32 {
namespace {

constexpr int kFirstPartId = 1;

std::wstring ShownText(const ControlDesign<InfoControl>& design) {
  // A text of several lines keeps CR LF between them.
  std::wstring text;
  for (wchar_t c : Wide(design.Caption)) {
    if (c == L'\n' && design.Kind == ControlKind::Text) text += L'\r';
    text += c;
  }
  return text;
}

DWORD StyleOf(ControlKind kind) {
  switch (kind) {
    // The description can be selected and copied, but not changed.
    case ControlKind::Text:
      return ES_MULTILINE | ES_READONLY;
    case ControlKind::Link:
      return SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY;
    default:
      return SS_LEFTNOWORDWRAP | SS_NOPREFIX;
  }
}

}  // namespace

std::wstring ShortenInMiddle(const std::wstring& text, int room,
                             const std::function<int(const std::wstring&)>& width_of) {
  if (width_of(text) <= room) return text;
  // The most characters kept, half from each end, that still fit.
  size_t low = 0;
  size_t high = text.size();
  auto shortened = [&](size_t kept) {
    const size_t head = (kept + 1) / 2;
    const size_t tail = kept / 2;
    return text.substr(0, head) + L"..." + text.substr(text.size() - tail);
  };
  while (low < high) {
    const size_t middle = (low + high + 1) / 2;
    if (width_of(shortened(middle)) <= room) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return shortened(low);
}

InfoWindow::InfoWindow() {
  CreateTopWindow(L"RowlinkInfoWindow", Wide(kInfoForm.Caption).c_str(),
                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN);
}

InfoWindow::~InfoWindow() {
  logic_ = nullptr;
  for (HFONT font : own_fonts_) {
    if (font != nullptr) DeleteObject(font);
  }
  for (HFONT font : {font_, link_font_}) {
    if (font != nullptr) DeleteObject(font);
  }
}

void InfoWindow::OnCreate() {
  for (const ControlDesign<InfoControl>& design : kInfoControls) {
    const int index = static_cast<int>(design.Control);
    parts_[static_cast<size_t>(index)] =
        AddControl(kFirstPartId + index, design.Kind == ControlKind::Text ? L"Edit" : L"Static",
                   ShownText(design).c_str(), WS_VISIBLE | StyleOf(design.Kind));
  }
  Layout(WindowDpi(window_));
}

void InfoWindow::Layout(int dpi) {
  auto scaled = [dpi](int pixels) { return Scaled(pixels, kInfoForm.DesignDpi, dpi); };
  for (HFONT& font : own_fonts_) {
    if (font != nullptr) DeleteObject(font);
    font = nullptr;
  }
  for (HFONT font : {font_, link_font_}) {
    if (font != nullptr) DeleteObject(font);
  }
  font_ = CreateDialogFont(kInfoForm.FontPixels, kInfoForm.DesignDpi, dpi);
  LOGFONTW link{};
  GetObjectW(font_, sizeof link, &link);
  link.lfUnderline = TRUE;
  link_font_ = CreateFontIndirectW(&link);

  for (const ControlDesign<InfoControl>& design : kInfoControls) {
    const size_t index = static_cast<size_t>(design.Control);
    HFONT font = design.Kind == ControlKind::Link ? link_font_ : font_;
    if (!design.Font.Face.empty()) {
      own_fonts_[index] = CreateFaceFont(Wide(design.Font.Face).c_str(), scaled(design.Font.Pixels),
                                         design.Font.Bold, false);
      font = own_fonts_[index];
    }
    HWND control = parts_[index];
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    int width = scaled(design.Place.Width);
    int height = scaled(design.Place.Height);
    if (design.Kind != ControlKind::Text) {
      // A label takes the size of its text, which is never cut off.
      const SIZE size = TextSize(window_, font, WindowText(control).c_str());
      width = std::max(size.cx + 2, 1L);
      height = std::max(static_cast<int>(size.cy), height);
    }
    SetWindowPos(control, nullptr, scaled(design.Place.Left), scaled(design.Place.Top), width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetClientSize(window_, scaled(kInfoForm.ClientWidth), scaled(kInfoForm.ClientHeight), dpi);
  // The link's shortened text depends on the window's width.
  if (logic_ != nullptr) ShowLink();
}

void InfoWindow::Connect(InfoWindowLogic* logic, const std::string& address) {
  logic_ = logic;
  address_ = address;
  ShowLink();
}

void InfoWindow::ShowLink() {
  // A long address (a program deep in folders) is shortened in the middle
  // to the window's width; a click still opens all of it.
  RECT client{};
  GetClientRect(window_, &client);
  const int dpi = WindowDpi(window_);
  const DesignPlace& place = DesignOf(InfoControl::GuideLink).Place;
  // As much room on the right as the window's name has on the left.
  const int room = client.right - Scaled(place.Left + DesignOf(InfoControl::Title).Place.Left,
                                         kInfoForm.DesignDpi, dpi);
  const std::wstring shown = ShortenInMiddle(Wide(address_), room, [&](const std::wstring& text) {
    return static_cast<int>(TextSize(window_, link_font_, text.c_str()).cx);
  });
  HWND link = Part(InfoControl::GuideLink);
  SetWindowTextW(link, shown.c_str());
  const SIZE size = TextSize(window_, link_font_, shown.c_str());
  SetWindowPos(link, nullptr, 0, 0, size.cx + 4,
               std::max(static_cast<int>(size.cy), Scaled(place.Height, kInfoForm.DesignDpi, dpi)),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT InfoWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == kFirstPartId + static_cast<int>(InfoControl::GuideLink) &&
          HIWORD(wparam) == STN_CLICKED && logic_ != nullptr) {
        logic_->OnGuideLinkClicked(address_);
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wparam) == Part(InfoControl::GuideLink)) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
        return TRUE;
      }
      break;
    case WM_CTLCOLORSTATIC: {
      // Black texts and the green link on the window's own background.
      HDC dc = reinterpret_cast<HDC>(wparam);
      const bool link = reinterpret_cast<HWND>(lparam) == Part(InfoControl::GuideLink);
      SetTextColor(dc,
                   link ? RGB(kLinkColour.Red, kLinkColour.Green, kLinkColour.Blue) : RGB(0, 0, 0));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    default:
      break;
  }
  return WindowBase::OnMessage(message, wparam, lparam);
}

void InfoWindow::Show(bool centred) {
  if (centred) CentreOnWorkArea(window_);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
}

void InfoWindow::OpenAddress(const std::string& address) { Dialogs::OpenAddress(window_, address); }

}  // namespace rowlink::ui::win32
