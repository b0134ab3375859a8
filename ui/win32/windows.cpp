#include "ui/win32/windows.h"

#include <windows.h>

#include "ui/win32/wide_text.h"
#include "ui/win32/window_scale.h"

namespace rowlink::ui::win32 {

const char* const ProgramWindows::kUserGuideAddress = ROWLINK_USER_GUIDE_ADDRESS;

std::string Win32TextSystem::FromCodePage(std::string_view bytes) const {
  if (bytes.empty()) return std::string();
  const int size =
      MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), size);
  return Utf8(wide);
}

std::string Win32TextSystem::ToCodePage(std::string_view text) const {
  const std::wstring wide = Wide(text);
  if (wide.empty()) return std::string();
  const int length = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, "?", nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), length, bytes.data(), size, "?", nullptr);
  return bytes;
}

ProgramWindows::ProgramWindows() {
  main_view.SetCompanions(info_view.Handle(), report_view.Handle());
  info_view.SetReturnWindow(main_view.Handle());
  report_view.SetReturnWindow(main_view.Handle());
  if (Created()) {
    main_logic.OnWindowCreated();
    report_logic.OnWindowCreated();
  }
  // The controls' events reach the handlers only from the states at start on.
  main_view.Connect(&main_logic);
  info_view.Connect(&info_logic, info_logic.UserGuideAddress());
}

ProgramWindows::~ProgramWindows() {
  main_view.Connect(nullptr);
  info_view.Connect(nullptr, info_logic.UserGuideAddress());
}

void ProgramWindows::ShowMainWindow() {
  // Hidden, a window's frame is its whole rectangle, with the borders for
  // the mouse that Windows does not draw: a little more than it shows.
  HWND main = main_view.Handle();
  const ScreenRect start = ReportWindowLogic::MainWindowStart(
      VisibleFrame(main), VisibleFrame(report_view.Handle()), WorkAreaOf(main));
  MoveVisibleFrameTo(main, start.Left, start.Top);
  ShowWindow(main, SW_SHOW);
  SetForegroundWindow(main);
}

bool ProgramWindows::Created() const {
  return main_view.Handle() != nullptr && info_view.Handle() != nullptr &&
         report_view.Handle() != nullptr;
}

}  // namespace rowlink::ui::win32
