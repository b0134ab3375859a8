#include "ui/win32/tests/window_fixture.h"

#include <commctrl.h>

#include "ui/dialog_recorder.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/wide_text.h"

namespace rowlink::ui::win32::testing {

bool HaveDesktop() {
  static const bool have = [] {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&controls);
    HWND probe = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (probe == nullptr) return false;
    DestroyWindow(probe);
    return true;
  }();
  return have;
}

Windows::Windows() : windows(std::make_unique<ProgramWindows>()) {
  EXPECT_TRUE(windows->Created());
  ShowWindow(Main(), SW_SHOW);
  SetForegroundWindow(Main());
  DialogRecorder::Start();
  Pump();
}

Windows::~Windows() {
  windows.reset();
  DialogRecorder::Stop();
  // A test that ended the program leaves its end in the queue.
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

std::vector<std::string> Windows::Entries(Control list) const {
  std::vector<std::string> entries;
  HWND window = Window(list);
  const int count = static_cast<int>(SendMessageW(window, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::wstring entry(static_cast<size_t>(SendMessageW(window, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    SendMessageW(window, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(entry.size() - 1);
    entries.push_back(Utf8(entry));
  }
  return entries;
}

std::string Windows::File(const char* name, std::string_view bytes) const {
  rowlink::testing::WriteBytes(dir.File(name), bytes);
  return PathOf(name);
}

void Windows::Click(Control button) {
  SendMessageW(Window(button), BM_CLICK, 0, 0);
  Pump();
}

void Windows::Type(HWND control, const std::wstring& text) {
  SetFocus(control);
  for (wchar_t c : text) SendMessageW(control, WM_CHAR, c, 1);
  Pump();
}

void Windows::Press(UINT key) {
  HWND focus = GetFocus();
  PostMessageW(focus, WM_KEYDOWN, key, 1);
  PostMessageW(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  Pump();
}

void Windows::PickInput(const std::string& path) {
  DialogRecorder::QueueFileAnswer(path);
  Click(Control::Button2);
}

void Windows::Choose(Control list, int index) {
  HWND window = Window(list);
  SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(Main(), WM_COMMAND,
               MAKEWPARAM(MainWindow::ControlId(list), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(window));
  Pump();
}

void Windows::SetText(Control control, const std::string& text) {
  SetWindowTextW(Window(control), Wide(text).c_str());
  Pump();
}

void Windows::Pump() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Kept for the test to see.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (HandleDialogKeys(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace rowlink::ui::win32::testing
