#include "ui/win32/tests/win32_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "ui/win32/message_loop.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_scale.h"

namespace rowlink::ui::win32::testing {
namespace {

using ui::testing::AnsweredBox;
using ui::testing::Key;
using ui::testing::Window;

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

LONG_PTR StyleOf(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }

// `window`'s rectangle in the client area of `parent`.
ScreenRect PlaceIn(HWND parent, HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
  return ToScreenRect(place);
}

Colour FromColorRef(COLORREF colour) {
  return Colour{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

bool QuitWaiting() {
  MSG message{};
  return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

}  // namespace

HWND ListField(HWND list) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return GetComboBoxInfo(list, &info) ? info.hwndItem : nullptr;
}

bool Win32Driver::CanOpenWindows() {
  static const bool can = [] {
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
  return can;
}

Win32Driver::Win32Driver() : windows(std::make_unique<ProgramWindows>()) {
  EXPECT_TRUE(windows->Created());
  windows->ShowMainWindow();
  DialogRecorder::Start();
  Pump();
}

Win32Driver::~Win32Driver() {
  if (other_program_ != nullptr) DestroyWindow(other_program_);
  windows.reset();
  DialogRecorder::Stop();
  // A test that ended the program leaves its end in the queue.
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

void Win32Driver::Pump() {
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

COLORREF Win32Driver::BackgroundOf(HWND window, HWND control, UINT message) {
  HDC dc = GetDC(control);
  SetBkColor(dc, RGB(1, 2, 3));
  SendMessageW(window, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  const COLORREF colour = GetBkColor(dc);
  ReleaseDC(control, dc);
  return colour;
}

int Win32Driver::Scaled(const FormDesign& form, int design_pixels) const {
  return win32::Scaled(design_pixels, form.DesignDpi, WindowDpi(Handle(Window::Main)));
}

HWND Win32Driver::Handle(Window window) const {
  switch (window) {
    case Window::Main:
      return windows->main_view.Handle();
    case Window::Info:
      return windows->info_view.Handle();
    case Window::Report:
      return windows->report_view.Handle();
  }
  return nullptr;
}

std::string Win32Driver::Caption(Window window) const { return Utf8(WindowText(Handle(window))); }

bool Win32Driver::IsShown(Window window) const { return IsWindowVisible(Handle(window)) != FALSE; }

ScreenRect Win32Driver::ClientArea(Window window) const {
  RECT client{};
  GetClientRect(Handle(window), &client);
  return ToScreenRect(client);
}

bool Win32Driver::IsResizable(Window window) const {
  return (StyleOf(Handle(window)) & WS_THICKFRAME) != 0;
}

ScreenRect Win32Driver::Frame(Window window) const { return VisibleFrame(Handle(window)); }

ScreenRect Win32Driver::WorkArea() const { return WorkAreaOf(Handle(Window::Main)); }

void Win32Driver::MoveBy(Window window, int right, int down) {
  RECT frame{};
  GetWindowRect(Handle(window), &frame);
  SetWindowPos(Handle(window), nullptr, frame.left + right, frame.top + down, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  Pump();
}

void Win32Driver::Close(Window window) {
  SendMessageW(Handle(window), WM_CLOSE, 0, 0);
  Pump();
}

bool Win32Driver::EndsTheProgram(const std::function<void()>& action) {
  action();
  Pump();
  const bool ended = QuitWaiting();
  MSG message{};
  PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  return ended;
}

bool Win32Driver::IsOfKind(Control control, ControlKind kind) const {
  HWND window = ControlWindow(control);
  const std::wstring name = ClassOf(window);
  const LONG_PTR type = StyleOf(window) & BS_TYPEMASK;
  switch (kind) {
    case ControlKind::PushButton:
      return name == L"Button" && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
    case ControlKind::Edit:
    case ControlKind::ReadOnlyEdit:
      return name == L"Edit";
    case ControlKind::List:
      return name == L"ComboBox" && (StyleOf(window) & 3) == CBS_DROPDOWN;
    case ControlKind::ChoiceList:
      return name == L"ComboBox" && (StyleOf(window) & 3) == CBS_DROPDOWNLIST;
    case ControlKind::NumberBox:
      return name == L"Edit" &&
             reinterpret_cast<HWND>(
                 SendMessageW(windows->main_view.SkipLinesArrows(), UDM_GETBUDDY, 0, 0)) == window;
    case ControlKind::RadioButton:
      return name == L"Button" && type == BS_AUTORADIOBUTTON;
    case ControlKind::CheckBox:
      return name == L"Button" && type == BS_AUTOCHECKBOX;
    case ControlKind::Label:
      return name == L"Static";
    case ControlKind::Frame:
      return name == L"Button" && type == BS_GROUPBOX;
    case ControlKind::StatusBar:
      return name == STATUSCLASSNAMEW;
    case ControlKind::ProgressBar:
      return name == PROGRESS_CLASSW;
    default:
      return false;
  }
}

std::string Win32Driver::Caption(Control control) const {
  return Utf8(WindowText(ControlWindow(control)));
}

std::string Win32Driver::Text(Control control) const { return windows->main_view.Text(control); }

std::vector<std::string> Win32Driver::Entries(Control list) const {
  std::vector<std::string> entries;
  HWND window = ControlWindow(list);
  const int count = static_cast<int>(SendMessageW(window, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::wstring entry(static_cast<size_t>(SendMessageW(window, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    SendMessageW(window, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(entry.size() - 1);
    entries.push_back(Utf8(entry));
  }
  return entries;
}

int Win32Driver::Selected(Control list) const { return windows->main_view.SelectedIndex(list); }

bool Win32Driver::IsChecked(Control choice) const { return windows->main_view.IsChecked(choice); }

bool Win32Driver::IsEnabled(Control control) const {
  return IsWindowEnabled(ControlWindow(control)) != FALSE;
}

bool Win32Driver::IsShown(Control control) const {
  return IsWindowVisible(ControlWindow(control)) != FALSE;
}

bool Win32Driver::IsReadOnly(Control box) const {
  return ClassOf(ControlWindow(box)) == L"Edit" && (StyleOf(ControlWindow(box)) & ES_READONLY) != 0;
}

std::pair<int, int> Win32Driver::Range(Control control) const {
  if (DesignOf(control).Kind == ControlKind::NumberBox) {
    int low = 0, high = 0;
    SendMessageW(windows->main_view.SkipLinesArrows(), UDM_GETRANGE32,
                 reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    return {low, high};
  }
  PBRANGE range{};
  SendMessageW(ControlWindow(control), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  return {range.iLow, range.iHigh};
}

int Win32Driver::Progress() const {
  return static_cast<int>(SendMessageW(ControlWindow(Control::ProgressBar), PBM_GETPOS, 0, 0));
}

ScreenRect Win32Driver::Place(Control control) const {
  HWND main = Handle(Window::Main);
  ScreenRect place = PlaceIn(main, ControlWindow(control));
  if (DesignOf(control).Kind == ControlKind::NumberBox) {
    // With its arrows, which stand inside its right edge.
    const ScreenRect arrows = PlaceIn(main, windows->main_view.SkipLinesArrows());
    place.Width = std::max(place.Right(), arrows.Right()) - place.Left;
  }
  return place;
}

std::optional<Control> Win32Driver::Focused() const {
  // A list's text field stands for its list.
  for (HWND window = GetFocus(); window != nullptr; window = GetParent(window)) {
    for (const MainControlDesign& design : kMainControls) {
      if (ControlWindow(design.Control) == window) return design.Control;
    }
  }
  return std::nullopt;
}

bool Win32Driver::CaptionFits(Control control) const {
  HWND window = ControlWindow(control);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  const SIZE text = TextSize(window, font, WindowText(window).c_str());
  RECT client{};
  GetClientRect(window, &client);
  const ControlKind kind = DesignOf(control).Kind;
  const bool choice = kind == ControlKind::RadioButton || kind == ControlKind::CheckBox;
  // A choice's caption stands beside its box.
  return client.right >= text.cx + (choice ? GetSystemMetrics(SM_CXMENUCHECK) : 0);
}

HWND Win32Driver::Field(Control control) const {
  HWND window = ControlWindow(control);
  return ClassOf(window) == L"ComboBox" ? ListField(window) : window;
}

Colour Win32Driver::Background(Control box) const {
  HWND field = Field(box);
  // A disabled or read-only box asks as a static control does.
  const bool as_static =
      !IsWindowEnabled(field) || (StyleOf(ControlWindow(box)) & ES_READONLY) != 0;
  return FromColorRef(
      BackgroundOf(Handle(Window::Main), field, as_static ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT));
}

Colour Win32Driver::TooltipColour() const { return FromColorRef(GetSysColor(COLOR_INFOBK)); }

void Win32Driver::Click(Control button) {
  SendMessageW(ControlWindow(button), BM_CLICK, 0, 0);
  Pump();
}

void Win32Driver::Choose(Control list, int index) {
  HWND window = ControlWindow(list);
  SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(Handle(Window::Main), WM_COMMAND,
               MAKEWPARAM(MainWindow::ControlId(list), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(window));
  Pump();
}

void Win32Driver::Type(HWND field, std::string_view text) {
  for (wchar_t c : Wide(text)) SendMessageW(field, WM_CHAR, c, 1);
  Pump();
}

void Win32Driver::TypeAtEnd(Control control, std::string_view text) {
  HWND field = Field(control);
  SetFocus(field);
  const WPARAM end = static_cast<WPARAM>(GetWindowTextLengthW(field));
  SendMessageW(field, EM_SETSEL, end, static_cast<LPARAM>(end));
  Type(field, text);
}

void Win32Driver::Retype(Control control, std::string_view text) {
  HWND field = Field(control);
  SetFocus(field);
  SendMessageW(field, EM_SETSEL, 0, -1);
  Type(field, text);
}

void Win32Driver::PressOn(HWND window, Key key) {
  static constexpr std::pair<Key, UINT> kKeys[] = {{Key::Tab, VK_TAB},
                                                   {Key::Return, VK_RETURN},
                                                   {Key::Up, VK_UP},
                                                   {Key::Down, VK_DOWN},
                                                   {Key::Escape, VK_ESCAPE}};
  HWND focus = GetFocus();
  if (focus == nullptr) focus = window;
  for (const auto& [ours, virtual_key] : kKeys) {
    if (ours != key) continue;
    PostMessageW(focus, WM_KEYDOWN, virtual_key, 1);
    PostMessageW(focus, WM_KEYUP, virtual_key, static_cast<LPARAM>(0xC0000001u));
  }
  Pump();
}

void Win32Driver::Press(Key key) { PressOn(Handle(Window::Main), key); }

void Win32Driver::ActivateWindow(HWND window) {
  SetForegroundWindow(window);
  SetActiveWindow(window);
  Pump();
  // The display's own word on the focus comes a little later.
  for (int round = 0; round < 50 && GetActiveWindow() != window; ++round) {
    Sleep(10);
    Pump();
  }
  EXPECT_EQ(GetActiveWindow(), window);
}

void Win32Driver::Activate(Window window) { ActivateWindow(Handle(window)); }

void Win32Driver::ActivateAnotherProgram() {
  if (other_program_ == nullptr) {
    other_program_ = CreateWindowExW(0, L"Static", L"Another program",
                                     WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ActivateWindow(other_program_);
}

void Win32Driver::PressIn(Window window, Key key) {
  Activate(window);
  PressOn(Handle(window), key);
}

void Win32Driver::OpenList(Control list) {
  Focus(list);
  SendMessageW(ControlWindow(list), CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
}

bool Win32Driver::IsListOpen(Control list) const {
  return SendMessageW(ControlWindow(list), CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

namespace {

BOOL CALLBACK NoteDialog(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window) ||
      ClassOf(window) != L"#32770") {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// A dialog shown by this program: a window of the dialog class, not one
// of the program's own windows.
HWND ShownDialog() {
  HWND found = nullptr;
  EnumWindows(NoteDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

bool Win32Driver::EscapesARealDialog(const std::function<void()>& action) {
  DialogRecorder::Stop();
  std::atomic<bool> done{false};
  std::atomic<bool> shown{false};
  // A user, apart from the program, who waits for the dialog and presses
  // Esc there.
  std::thread user([&] {
    for (int round = 0; round < 1000 && !done; ++round) {
      HWND dialog = ShownDialog();
      if (dialog != nullptr) {
        Sleep(100);  // as long as a user takes to see it
        PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(dialog, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u));
        shown = true;
        break;
      }
      Sleep(20);
    }
  });
  action();
  done = true;
  user.join();
  Pump();
  DialogRecorder::Start();
  return shown;
}

void Win32Driver::Focus(Control control) {
  SetFocus(Field(control));
  Pump();
}

bool Win32Driver::DropFiles(const std::vector<std::string>& paths, Control onto) {
  // As Explorer drops files: onto the window under the pointer that takes
  // them, looked for from the control up, with their list in memory that
  // the receiver frees.
  HWND target = Field(onto);
  HWND taker = target;
  while (taker != nullptr && (GetWindowLongPtrW(taker, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) == 0) {
    taker = GetParent(taker);
  }
  if (taker == nullptr) return false;
  std::wstring list;
  for (const std::string& path : paths) list += Wide(path) + L'\0';
  list += L'\0';
  const size_t bytes = list.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  RECT place{};
  GetWindowRect(target, &place);
  POINT at{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
  ScreenToClient(taker, &at);
  drop->pFiles = sizeof(DROPFILES);
  drop->pt = at;
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), bytes);
  GlobalUnlock(memory);
  PostMessageW(taker, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
  Pump();
  return true;
}

AnsweredBox Win32Driver::ClickAnsweringTheBox(Control button) {
  HWND info_button = ControlWindow(Control::InfoButton);
  HWND exit_button = ControlWindow(Control::ExitButton);
  HWND main = Handle(Window::Main);
  const std::wstring title = Wide(kApplicationTitle);
  std::atomic<bool> answered{false};
  std::wstring shown;
  // A user, apart from the program, who waits for the box.
  std::thread user([&] {
    for (int round = 0; round < 1000 && !answered; ++round) {
      HWND box = FindWindowW(L"#32770", title.c_str());
      if (box != nullptr && IsWindowVisible(box)) {
        wchar_t text[256] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        shown = text;
        // The user clicks the Info and Exit buttons and closes the main
        // window while the run waits...
        for (HWND other : {info_button, exit_button}) {
          PostMessageW(other, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
          PostMessageW(other, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
          PostMessageW(other, WM_KEYDOWN, VK_SPACE, 1);
          PostMessageW(other, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
        }
        PostMessageW(main, WM_CLOSE, 0, 0);
        Sleep(200);
        // ...then answers the box with Return.
        PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageW(box, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
        answered = true;
        break;
      }
      Sleep(20);
    }
  });
  AnsweredBox result;
  result.program_ended = EndsTheProgram([&] { Click(button); });
  const bool box_answered = answered;
  answered = true;
  user.join();
  if (box_answered) result.text = Utf8(shown);
  return result;
}

std::vector<std::string> Win32Driver::ReportLines() const { return windows->report_view.Lines(); }

bool Win32Driver::ReportIsReadOnly() const {
  return (StyleOf(windows->report_view.Log()) & ES_READONLY) != 0;
}

std::string Win32Driver::Caption(InfoControl control) const {
  // A text of several lines keeps CR LF between them.
  std::string text = Utf8(WindowText(windows->info_view.Part(control)));
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

ScreenRect Win32Driver::Place(InfoControl control) const {
  return PlaceIn(Handle(Window::Info), windows->info_view.Part(control));
}

void Win32Driver::ClickLink() {
  HWND link = windows->info_view.Part(InfoControl::GuideLink);
  SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  Pump();
}

Colour Win32Driver::LinkColour() const {
  HWND link = windows->info_view.Part(InfoControl::GuideLink);
  HDC dc = GetDC(link);
  SendMessageW(Handle(Window::Info), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(link));
  const COLORREF colour = GetTextColor(dc);
  ReleaseDC(link, dc);
  return FromColorRef(colour);
}

bool Win32Driver::LinkIsUnderlined() const {
  HWND link = windows->info_view.Part(InfoControl::GuideLink);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(link, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfUnderline != FALSE;
}

bool Win32Driver::LinkShowsAHand() const {
  HWND link = windows->info_view.Part(InfoControl::GuideLink);
  SendMessageW(Handle(Window::Info), WM_SETCURSOR, reinterpret_cast<WPARAM>(link),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor() == LoadCursorW(nullptr, MAKEINTRESOURCEW(32649));  // IDC_HAND
}

}  // namespace rowlink::ui::win32::testing
