#include "ui/win32/report_window.h"

#include "ui/report_window_logic.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_scale.h"

namespace rowlink::ui::win32 {

ReportWindow::ReportWindow() {
  CreateTopWindow(L"RowlinkReportWindow", Wide(kReportForm.Caption).c_str(),
                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN);
}

ReportWindow::~ReportWindow() {
  if (font_ != nullptr) DeleteObject(font_);
}

void ReportWindow::OnCreate() {
  const ControlDesign<ReportControl>& design = DesignOf(ReportControl::Log);
  log_ =
      AddControl(1 + static_cast<int>(design.Control), L"Edit", L"",
                 WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                 WS_EX_CLIENTEDGE);
  SendMessageW(log_, EM_SETLIMITTEXT, 0, 0);
  Layout(WindowDpi(window_));
}

void ReportWindow::Layout(int dpi) {
  const FormDesign& form = kReportForm;
  HFONT font = CreateDialogFont(form.FontPixels, form.DesignDpi, dpi);
  SendMessageW(log_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetClientSize(window_, Scaled(form.ClientWidth, form.DesignDpi, dpi),
                Scaled(form.ClientHeight, form.DesignDpi, dpi), dpi);
  FillWithLog(dpi);
  if (font_ != nullptr) DeleteObject(font_);
  font_ = font;
}

void ReportWindow::FillWithLog(int dpi) {
  // From its described corner the log fills the client area, so that its
  // frame shows whole.
  const FormDesign& form = kReportForm;
  const DesignPlace& place = DesignOf(ReportControl::Log).Place;
  RECT client{};
  GetClientRect(window_, &client);
  SetWindowPos(log_, nullptr, Scaled(place.Left, form.DesignDpi, dpi),
               Scaled(place.Top, form.DesignDpi, dpi), client.right, client.bottom,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void ReportWindow::SetClientHeight(int pixels) {
  RECT client{};
  GetClientRect(window_, &client);
  const int dpi = WindowDpi(window_);
  SetClientSize(window_, client.right, pixels, dpi);
  FillWithLog(dpi);
}

LRESULT ReportWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lparam) == log_) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        SetBkColor(dc, GetSysColor(COLOR_INFOBK));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INFOBK));
      }
      break;
    default:
      break;
  }
  return WindowBase::OnMessage(message, wparam, lparam);
}

void ReportWindow::AppendLine(std::string_view line) {
  std::wstring text = Wide(line);
  if (lines_ > 0) text.insert(0, L"\r\n");
  ++lines_;
  const WPARAM end = static_cast<WPARAM>(GetWindowTextLengthW(log_));
  SendMessageW(log_, EM_SETSEL, end, static_cast<LPARAM>(end));
  SendMessageW(log_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(log_, EM_SCROLLCARET, 0, 0);
}

void ReportWindow::Show() {
  // In front, but the focus stays where the user works.
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

ScreenRect ReportWindow::Frame() const { return VisibleFrame(window_); }

void ReportWindow::MoveFrameTo(int left, int top) { MoveVisibleFrameTo(window_, left, top); }

int ReportWindow::ScreenPixels(int design_pixels) const {
  return Scaled(design_pixels, kReportForm.DesignDpi, WindowDpi(window_));
}

std::vector<std::string> ReportWindow::Lines() const {
  std::vector<std::string> lines;
  // An empty log and a log of one empty line hold the same text.
  if (lines_ == 0) return lines;
  const std::string text = Utf8(WindowText(log_));
  size_t start = 0;
  for (;;) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

}  // namespace rowlink::ui::win32
