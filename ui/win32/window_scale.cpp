#include "ui/win32/window_scale.h"

#include <cwchar>

namespace rowlink::ui::win32 {
namespace {

// Windows 10 1607 and later tell each window its monitor's density; the
// functions are looked up so that the program still starts on Windows 7.
using DpiForWindow = UINT(WINAPI*)(HWND);
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <class Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

}  // namespace

int WindowDpi(HWND window) {
  static const DpiForWindow for_window = User32Function<DpiForWindow>("GetDpiForWindow");
  if (for_window != nullptr && window != nullptr) {
    const UINT dpi = for_window(window);
    if (dpi != 0) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

int Scaled(int design, int design_dpi, int dpi) { return MulDiv(design, dpi, design_dpi); }

bool FontExists(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

HFONT CreateFaceFont(const wchar_t* face, int pixels, bool bold, bool underline) {
  LOGFONTW font{};
  font.lfHeight = -pixels;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfUnderline = underline ? TRUE : FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

HFONT CreateDialogFont(int design_pixels, int design_dpi, int dpi) {
  const int pixels = Scaled(design_pixels, design_dpi, dpi);
  static const bool classic = FontExists(L"MS Sans Serif");
  if (classic) return CreateFaceFont(L"MS Sans Serif", pixels, false, false);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return CreateFaceFont(metrics.lfMessageFont.lfFaceName, pixels, false, false);
  }
  return CreateFaceFont(L"Tahoma", pixels, false, false);
}

void SetClientSize(HWND window, int width, int height, int dpi) {
  static const AdjustForDpi adjust = User32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, width, height};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  if (adjust != nullptr) {
    adjust(&frame, style, FALSE, ex_style, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  }
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A caption wider than the window can make the title bar take two rows
  // on some systems: the client area is checked and mended once.
  RECT client{};
  GetClientRect(window, &client);
  if (client.right != width || client.bottom != height) {
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + width - client.right,
                 frame.bottom - frame.top + height - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

SIZE TextSize(HWND window, HFONT font, const wchar_t* text) {
  SIZE size{};
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size;
}

ScreenRect ToScreenRect(const RECT& rect) {
  return ScreenRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

ScreenRect WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) {
    return ToScreenRect(info.rcWork);
  }
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return ToScreenRect(work);
}

namespace {

// The visible frame from the desktop window manager (dwmapi.dll, loaded
// from the system folder when first asked; DWMWA_EXTENDED_FRAME_BOUNDS).
bool ExtendedFrameBounds(HWND window, RECT& bounds) {
  using Query = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
  static const Query query = [] {
    HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (dwm == nullptr) return Query{nullptr};
    return reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")));
  }();
  constexpr DWORD kExtendedFrameBounds = 9;
  if (query == nullptr || query(window, kExtendedFrameBounds, &bounds, sizeof bounds) != S_OK) {
    return false;
  }
  return bounds.right > bounds.left && bounds.bottom > bounds.top;
}

}  // namespace

ScreenRect VisibleFrame(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  RECT visible{};
  // A hidden window has no visible frame yet; its rectangle is its frame.
  if (IsWindowVisible(window) && ExtendedFrameBounds(window, visible)) return ToScreenRect(visible);
  return ToScreenRect(frame);
}

void MoveVisibleFrameTo(HWND window, int left, int top) {
  RECT frame{};
  GetWindowRect(window, &frame);
  const ScreenRect visible = VisibleFrame(window);
  SetWindowPos(window, nullptr, left - (visible.Left - frame.left), top - (visible.Top - frame.top),
               0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CentreOnWorkArea(HWND window) {
  const ScreenRect area = WorkAreaOf(window);
  const ScreenRect frame = VisibleFrame(window);
  MoveVisibleFrameTo(window, area.Left + (area.Width - frame.Width) / 2,
                     area.Top + (area.Height - frame.Height) / 2);
}

}  // namespace rowlink::ui::win32
