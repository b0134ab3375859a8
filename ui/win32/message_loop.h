// The program's event loop and the keyboard of its windows, which behave
// as in any Windows dialog: Tab and Shift+Tab move through the controls,
// the arrow keys within a group of choices, Return presses the focused
// button.
#pragma once

#include <windows.h>

namespace rowlink::ui::win32 {

// The program's own top-level windows, whose controls take the keyboard
// as dialogs do.
void RegisterOwnWindow(HWND window);
void UnregisterOwnWindow(HWND window);
// Whether `window` is one of them or a control in one.
bool IsOwnWindow(HWND window);

// Handles `message` when it is a dialog key for one of the program's
// windows; false leaves it to TranslateMessage and DispatchMessage.
bool HandleDialogKeys(MSG& message);

// Runs the loop until the program ends (WM_QUIT); returns its exit code.
int RunMessageLoop();

}  // namespace rowlink::ui::win32
