#include "ui/win32/info_window.h"

#include <algorithm>

#include "ui/form2.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_scale.h"

namespace rowlink::ui::win32 {
namespace {

constexpr int kDesignDpi = 96;
constexpr COLORREF kLinkColour = RGB(0, 102, 0);
enum PartId { kName = 1, kVersion, kDescription, kLink };

std::wstring DescriptionText() {
  // The control keeps CR LF between its lines.
  std::wstring text;
  for (wchar_t c : Wide(kInfoDescription)) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  return text;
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
  CreateTopWindow(L"RowlinkInfoWindow", Wide(kInfoCaption).c_str(),
                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN);
}

InfoWindow::~InfoWindow() {
  for (HFONT font : {font_, name_font_, version_font_, link_font_}) {
    if (font != nullptr) DeleteObject(font);
  }
}

void InfoWindow::OnCreate() {
  name_ = AddControl(kName, L"Static", L"Rowlink", WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX);
  version_ = AddControl(kVersion, L"Static", Wide(kInfoVersion).c_str(),
                        WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX);
  // The description can be selected and copied, but not changed.
  description_ = AddControl(kDescription, L"Edit", DescriptionText().c_str(),
                            WS_VISIBLE | ES_MULTILINE | ES_READONLY);
  link_ = AddControl(kLink, L"Static", L"", WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY);
  Layout(WindowDpi(window_));
}

void InfoWindow::Layout(int dpi) {
  auto scaled = [dpi](int pixels) { return Scaled(pixels, kDesignDpi, dpi); };
  for (HFONT font : {font_, name_font_, version_font_, link_font_}) {
    if (font != nullptr) DeleteObject(font);
  }
  font_ = CreateDialogFont(11, kDesignDpi, dpi);
  name_font_ = CreateFaceFont(L"Arial", scaled(29), true, false);
  version_font_ = CreateFaceFont(L"Arial", scaled(11), true, false);
  LOGFONTW link{};
  GetObjectW(font_, sizeof link, &link);
  link.lfUnderline = TRUE;
  link_font_ = CreateFontIndirectW(&link);

  struct {
    HWND control;
    HFONT font;
    int left, top, width, height;
    bool fit;
  } const parts[] = {
      {name_, name_font_, 6, 4, 127, 34, true},
      {version_, version_font_, 187, 20, 103, 14, true},
      {description_, font_, 8, 51, 281, 42, false},
      {link_, link_font_, 7, 92, 282, 13, true},
  };
  for (const auto& part : parts) {
    SendMessageW(part.control, WM_SETFONT, reinterpret_cast<WPARAM>(part.font), FALSE);
    int width = scaled(part.width);
    int height = scaled(part.height);
    if (part.fit) {
      // A label takes the size of its text, which is never cut off.
      const SIZE size = TextSize(window_, part.font, WindowText(part.control).c_str());
      width = std::max(size.cx + 2, 1L);
      height = std::max(static_cast<int>(size.cy), height);
    }
    SetWindowPos(part.control, nullptr, scaled(part.left), scaled(part.top), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetClientSize(window_, scaled(296), scaled(116), dpi);
  // The link's shortened text depends on the window's width.
  if (logic_ != nullptr) ShowLink();
}

void InfoWindow::Connect(TForm2* logic, const std::string& address) {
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
  const int room = client.right - Scaled(7 + 6, kDesignDpi, dpi);
  const std::wstring shown = ShortenInMiddle(Wide(address_), room, [&](const std::wstring& text) {
    return static_cast<int>(TextSize(window_, link_font_, text.c_str()).cx);
  });
  SetWindowTextW(link_, shown.c_str());
  const SIZE size = TextSize(window_, link_font_, shown.c_str());
  SetWindowPos(link_, nullptr, 0, 0, size.cx + 4,
               std::max(static_cast<int>(size.cy), Scaled(13, kDesignDpi, dpi)),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND InfoWindow::Part(std::string_view name) const {
  if (name == "Label1") return name_;
  if (name == "Label2") return version_;
  if (name == "Memo2") return description_;
  if (name == "Label3") return link_;
  return nullptr;
}

LRESULT InfoWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == kLink && HIWORD(wparam) == STN_CLICKED && logic_ != nullptr) {
        logic_->Label3Click(address_);
      }
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wparam) == link_) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
        return TRUE;
      }
      break;
    case WM_CTLCOLORSTATIC: {
      // Black texts and the green link on the window's own background.
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, reinterpret_cast<HWND>(lparam) == link_ ? kLinkColour : RGB(0, 0, 0));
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

void InfoWindow::OpenAddress(const std::string& address) {
  Dialogs::OpenAddress(window_, address);
}

}  // namespace rowlink::ui::win32
