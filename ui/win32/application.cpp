// The windows as the program on Windows runs them, linked in, and the
// console or the message boxes of a batch run.
#include "ui/window_entry.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "ui/application_title.h"
#include "ui/messages.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_scale.h"
#include "ui/win32/windows.h"

namespace rowlink::ui {
namespace {

bool HasHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

int RunWindows(const std::string& input_file) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS;
  InitCommonControlsEx(&controls);

  win32::ProgramWindows windows;
  if (!windows.Created()) {
    MessageBoxW(nullptr, win32::Wide(messages::kWindowsNotOpened).c_str(),
                win32::Wide(kApplicationTitle).c_str(), MB_OK);
    return 1;
  }
  windows.ShowMainWindow();
  windows.main_view.Focus(Control::CreateButton);
  // As a file dropped on the window: the Report window opens below the
  // main window, and an error box runs its own loop in front of it.
  if (!input_file.empty()) windows.main_logic.OnFileDropped(input_file);
  return win32::RunMessageLoop();
}

ConsoleStreams UseParentConsole() {
  ConsoleStreams streams{HasHandle(STD_OUTPUT_HANDLE), HasHandle(STD_ERROR_HANDLE)};
  if (streams.out && streams.errors) return streams;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return streams;
  // Only the streams that the caller left unset go to the console.
  if (!streams.out && std::freopen("CONOUT$", "w", stdout) != nullptr) {
    std::cout.clear();
    streams.out = true;
  }
  if (!streams.errors && std::freopen("CONOUT$", "w", stderr) != nullptr) {
    std::cerr.clear();
    streams.errors = true;
  }
  return streams;
}

void ShowBatchMessage(std::string_view text, BatchMessageIcon icon) {
  UINT kind = MB_ICONINFORMATION;
  if (icon == BatchMessageIcon::Warning) kind = MB_ICONWARNING;
  if (icon == BatchMessageIcon::Error) kind = MB_ICONERROR;
  // No window of the program is open: the box is the task's own, and comes
  // to the front, as the program was just started by the user.
  MessageBoxW(nullptr, win32::Wide(text).c_str(), win32::Wide(kApplicationTitle).c_str(),
              MB_OK | MB_SETFOREGROUND | kind);
}

}  // namespace rowlink::ui
