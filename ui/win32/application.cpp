// The windows as the program on Windows runs them, linked in, and the
// console of a batch run.
#include "ui/window_entry.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <iostream>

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

int RunWindows() {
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
  windows.form1_view.Focus(Control::Button1);
  return win32::RunMessageLoop();
}

void UseParentConsole() {
  const bool out = HasHandle(STD_OUTPUT_HANDLE);
  const bool errors = HasHandle(STD_ERROR_HANDLE);
  if (out && errors) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  // Only the streams that the caller left unset go to the console.
  if (!out && std::freopen("CONOUT$", "w", stdout) != nullptr) std::cout.clear();
  if (!errors && std::freopen("CONOUT$", "w", stderr) != nullptr) std::cerr.clear();
}

}  // namespace rowlink::ui
