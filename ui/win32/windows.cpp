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
  form1_view.SetCompanions(form2_view.Handle(), form3_view.Handle());
  form2_view.SetReturnWindow(form1_view.Handle());
  form3_view.SetReturnWindow(form1_view.Handle());
  if (Created()) {
    form1.FormCreate();
    form3.FormCreate();
  }
  // The controls' events reach the handlers only from the states at start on.
  form1_view.Connect(&form1);
  form2_view.Connect(&form2, form2.UserGuideAddress());
}

ProgramWindows::~ProgramWindows() {
  form1_view.Connect(nullptr);
  form2_view.Connect(nullptr, form2.UserGuideAddress());
}

void ProgramWindows::ShowMainWindow() {
  // Hidden, a window's frame is its whole rectangle, with the borders for
  // the mouse that Windows does not draw: a little more than it shows.
  HWND main = form1_view.Handle();
  const ScreenRect start = TForm3::MainWindowStart(
      VisibleFrame(main), VisibleFrame(form3_view.Handle()), WorkAreaOf(main));
  MoveVisibleFrameTo(main, start.Left, start.Top);
  ShowWindow(main, SW_SHOW);
  SetForegroundWindow(main);
}

bool ProgramWindows::Created() const {
  return form1_view.Handle() != nullptr && form2_view.Handle() != nullptr &&
         form3_view.Handle() != nullptr;
}

}  // namespace rowlink::ui::win32
