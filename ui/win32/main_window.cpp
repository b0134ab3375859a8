#include "ui/win32/main_window.h"

#include <commctrl.h>

#include <algorithm>

#include "engine/whole_number.h"
#include "ui/form1.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/run_guard.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_scale.h"

namespace rowlink::ui::win32 {
namespace {

constexpr int kDesignDpi = 120;
constexpr int kDesignFontPixels = 14;
constexpr int kClientWidth = 960;
constexpr int kClientHeight = 279;
constexpr int kFirstControlId = 100;
constexpr int kFirstLabelId = 200;
constexpr int kArrowsId = 300;
// How far a list's entries reach below its text field, at the design density.
constexpr int kDropDownHeight = 200;

constexpr DWORD kEdit = WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
constexpr DWORD kList = WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
constexpr DWORD kButton = WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON;

struct ControlDesign {
  Control control;
  const wchar_t* window_class;
  const wchar_t* text;
  DWORD style;
  RECT place;  // left, top, width, height
};

// In the order of the tab key, which starts at "Create Kelvo File".
const ControlDesign kControls[] = {
    {Control::Button1, L"Button", L"Create Kelvo File", kButton, {738, 212, 110, 30}},
    {Control::Button2, L"Button", L"Input File", kButton, {10, 10, 80, 24}},
    {Control::SourceFileName, L"Edit", L"", kEdit, {98, 10, 858, 24}},
    {Control::DestinationFileName, L"Edit", L"", kEdit, {98, 49, 858, 24}},
    {Control::Button3, L"Button", L"Output File", kButton, {10, 49, 80, 25}},
    {Control::Button4, L"Button", L"Exit", kButton, {857, 212, 99, 30}},
    {Control::Button5, L"Button", L"Info", kButton, {660, 212, 69, 30}},
    {Control::Ignore, L"Edit", L"0", kEdit, {98, 214, 51, 26}},
    {Control::ComboBox1, L"ComboBox", L"", kList, {98, 158, 130, 24}},
    {Control::ComboBox2, L"ComboBox", L"", kList, {236, 158, 130, 24}},
    {Control::Seperator, L"ComboBox", L"", kList, {98, 89, 100, 24}},
    {Control::other, L"Edit", L"", kEdit | WS_DISABLED, {246, 89, 70, 24}},
    {Control::preview, L"Edit", L"", kEdit | ES_READONLY, {394, 89, 562, 24}},
    {Control::RadioButton1, L"Button", L"1-mode network", WS_GROUP | BS_AUTORADIOBUTTON,
     {179, 208, 129, 21}},
    {Control::RadioButton2, L"Button", L"2-mode network", BS_AUTORADIOBUTTON, {179, 229, 129, 21}},
    {Control::RadioButton3, L"Button", L"directed (*Arcs)", WS_GROUP | BS_AUTORADIOBUTTON,
     {345, 207, 129, 21}},
    {Control::RadioButton4, L"Button", L"undirected (*Edges)", BS_AUTORADIOBUTTON,
     {345, 228, 139, 21}},
    {Control::ComboBox3, L"ComboBox", L"", kList, {374, 158, 129, 24}},
    {Control::ComboBox4, L"ComboBox", L"", kList, {561, 158, 123, 24}},
    {Control::ComboBox5, L"ComboBox", L"", kList, {788, 158, 119, 24}},
    {Control::Pre1, L"Edit", L"", kEdit, {522, 158, 31, 24}},
    {Control::Suff1, L"Edit", L"", kEdit, {689, 158, 31, 24}},
    {Control::Pre2, L"Edit", L"", kEdit, {748, 158, 31, 24}},
    {Control::Suff2, L"Edit", L"", kEdit, {916, 158, 30, 24}},
    {Control::empty, L"Button", L"allow empty cells", WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX,
     {512, 207, 129, 21}},
    {Control::loops, L"Button", L"allow loops", WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX,
     {512, 229, 129, 21}},
    // Over the status bar's right part, so before it: the first made lies on top.
    {Control::ProgressBar1, PROGRESS_CLASSW, L"", 0, {161, 258, 800, 21}},
    {Control::StatusBar1, STATUSCLASSNAMEW, L"", CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER,
     {0, 260, 960, 19}},
};

struct LabelDesign {
  const wchar_t* text;
  int left;
  int top;
};

const LabelDesign kLabels[] = {
    {L"Separator:", 21, 95},          {L"other:", 208, 95},
    {L"Preview:", 336, 95},           {L"1st column:", 103, 139},
    {L"2nd column:", 239, 139},       {L"Line values:", 377, 139},
    {L"Prefix", 522, 138},            {L"Other line infos 1:", 561, 138},
    {L"Suffix", 689, 138},            {L"Prefix", 748, 138},
    {L"Other line infos 2:", 787, 138}, {L"Suffix", 915, 138},
    {L"Line(s) from", 12, 209},       {L"top to ignore", 12, 229},
};

// The frames around the choices; below every control, as they are made last.
const RECT kFrames[] = {
    {512, 128, 218, 60}, {738, 128, 218, 60}, {169, 198, 147, 56}, {335, 197, 168, 55}};

HWND ListField(HWND list) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return GetComboBoxInfo(list, &info) ? info.hwndItem : nullptr;
}

wchar_t DecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 0 &&
      separator[0] != L'\0') {
    return separator[0];
  }
  return L'.';
}

// What the lines-to-ignore box takes: digits, signs and the decimal
// separator; focus loss brings the number into range.
bool IsIgnoreText(const std::wstring& text) {
  const wchar_t decimal = DecimalSeparator();
  return std::all_of(text.begin(), text.end(), [&](wchar_t c) {
    return (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == decimal;
  });
}

}  // namespace

MainWindow::MainWindow() {
  tooltip_brush_ = GetSysColorBrush(COLOR_INFOBK);
  CreateTopWindow(L"RowlinkMainWindow", Wide(kMainCaption).c_str(),
                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
}

MainWindow::~MainWindow() {
  run_.reset();
  if (window_ != nullptr) {
    DestroyWindow(window_);
    UnregisterOwnWindow(window_);
    window_ = nullptr;
  }
  if (font_ != nullptr) DeleteObject(font_);
}

void MainWindow::SetCompanions(HWND info, HWND report) {
  info_ = info;
  report_ = report;
}

int MainWindow::ControlId(Control control) { return kFirstControlId + static_cast<int>(control); }

std::string MainWindow::ControlNameOfId(int id) {
  const int index = id - kFirstControlId;
  if (index < 0 || index > static_cast<int>(Control::ProgressBar1)) return std::string();
  return ControlName(static_cast<Control>(index));
}

HWND MainWindow::ControlWindow(Control control) const {
  return controls_[static_cast<size_t>(control)];
}

void MainWindow::OnCreate() {
  ++quiet_;
  for (const ControlDesign& design : kControls) {
    const bool boxed = lstrcmpW(design.window_class, L"Edit") == 0;
    HWND control = AddControl(ControlId(design.control), design.window_class, design.text,
                              WS_VISIBLE | design.style, boxed ? WS_EX_CLIENTEDGE : 0);
    controls_[static_cast<size_t>(design.control)] = control;
    const bool choice = (design.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON ||
                        (design.style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
    placed_.push_back({control, design.place,
                       lstrcmpW(design.window_class, L"Button") == 0 && choice ? Placed::ToChoice
                                                                              : Placed::Keep});
    if (design.control == Control::Ignore) {
      // The up-down arrows step the number; the box keeps what was typed.
      arrows_ = AddControl(kArrowsId, UPDOWN_CLASSW, L"",
                           WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS);
      SendMessageW(arrows_, UDM_SETRANGE32, 0, 10);
    }
  }
  int label_id = kFirstLabelId;
  for (const LabelDesign& label : kLabels) {
    HWND control = AddControl(label_id++, L"Static", label.text, WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX);
    placed_.push_back({control, {label.left, label.top, 120, 16}, Placed::ToText});
  }
  for (const RECT& frame : kFrames) {
    HWND control = AddControl(label_id++, L"Button", L"", WS_VISIBLE | BS_GROUPBOX);
    placed_.push_back({control, frame, Placed::Keep});
  }
  HWND status = ControlWindow(Control::StatusBar1);
  int one_part = -1;
  SendMessageW(status, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&one_part));
  SendMessageW(ControlWindow(Control::ProgressBar1), PBM_SETRANGE32, 0, 100);
  for (Control list : {Control::Seperator, Control::ComboBox1, Control::ComboBox2,
                       Control::ComboBox3, Control::ComboBox4, Control::ComboBox5}) {
    SendMessageW(ControlWindow(list), CB_LIMITTEXT, 0, 0);
  }
  // The preview shows the whole first line, however long.
  SendMessageW(ControlWindow(Control::preview), EM_SETLIMITTEXT, 0, 0);
  SendMessageW(ControlWindow(Control::RadioButton2), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(ControlWindow(Control::RadioButton4), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(ControlWindow(Control::loops), BM_SETCHECK, BST_CHECKED, 0);
  UpdateTabStops();
  Layout(WindowDpi(window_));
  --quiet_;
}

void MainWindow::Layout(int dpi) {
  dpi_ = dpi;
  auto scaled = [dpi](LONG pixels) { return Scaled(static_cast<int>(pixels), kDesignDpi, dpi); };
  HFONT font = CreateDialogFont(kDesignFontPixels, kDesignDpi, dpi);
  const SIZE line = TextSize(window_, font, L"Xy");
  for (const Placed& place : placed_) {
    SendMessageW(place.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    int width = scaled(place.design.right);
    int height = scaled(place.design.bottom);
    const std::wstring text = WindowText(place.window);
    if (place.fit == Placed::ToText) {
      // A label takes the size of its text, which is never cut off.
      const SIZE size = TextSize(window_, font, text.c_str());
      width = static_cast<int>(size.cx) + 2;
      height = static_cast<int>(std::max(line.cy, size.cy));
    } else if (place.fit == Placed::ToChoice) {
      const SIZE size = TextSize(window_, font, text.c_str());
      width = std::max(width, static_cast<int>(size.cx) + Scaled(13 + 8, 96, dpi));
    }
    wchar_t window_class[16] = {};
    GetClassNameW(place.window, window_class, 16);
    // A list's height reaches over its entries when they drop down.
    if (lstrcmpiW(window_class, L"ComboBox") == 0) height += scaled(kDropDownHeight);
    SetWindowPos(place.window, nullptr, scaled(place.design.left), scaled(place.design.top), width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (lstrcmpiW(window_class, L"ComboBox") == 0) {
      // The text field as high as the edit boxes beside it.
      const int field = scaled(place.design.bottom) - Scaled(6, 96, dpi);
      SendMessageW(place.window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(field, 8));
    }
  }
  // The arrows go inside the box's right edge.
  SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(ControlWindow(Control::Ignore)), 0);
  SetClientSize(window_, scaled(kClientWidth), scaled(kClientHeight), dpi);
  if (font_ != nullptr) DeleteObject(font_);
  font_ = font;
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::UpdateTabStops() {
  for (auto [a, b] : {std::pair{Control::RadioButton1, Control::RadioButton2},
                      std::pair{Control::RadioButton3, Control::RadioButton4}}) {
    for (Control button : {a, b}) {
      HWND control = ControlWindow(button);
      LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
      style = IsChecked(button) ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
      SetWindowLongPtrW(control, GWL_STYLE, style);
    }
  }
}

void MainWindow::Route(void (TForm1::*handler)()) {
  if (logic_ != nullptr && quiet_ == 0) logic_->Handle(handler);
}

void MainWindow::DeselectOnTyping(HWND list) {
  if (SendMessageW(list, CB_GETCURSEL, 0, 0) < 0) return;
  ++quiet_;
  const std::wstring typed = WindowText(list);
  const LRESULT selection = SendMessageW(list, CB_GETEDITSEL, 0, 0);
  // While the entries show, typing would pick the entry it starts.
  if (SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0)) SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SetWindowTextW(ListField(list), typed.c_str());
  SendMessageW(list, CB_SETEDITSEL, 0, selection);
  --quiet_;
}

void MainWindow::IgnoreTextChanged() {
  HWND box = ControlWindow(Control::Ignore);
  const std::wstring text = WindowText(box);
  if (IsIgnoreText(text)) {
    ignore_valid_ = text;
    return;
  }
  // Anything else is refused as it is typed.
  DWORD start = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  ++quiet_;
  SetWindowTextW(box, ignore_valid_.c_str());
  const WPARAM caret = std::min<size_t>(start > 0 ? start - 1 : 0, ignore_valid_.size());
  SendMessageW(box, EM_SETSEL, caret, static_cast<LPARAM>(caret));
  --quiet_;
}

void MainWindow::Step(int delta) {
  const int value = ParseWholeNumber(Text(Control::Ignore)).value_or(0);
  const int stepped = std::clamp(value + delta, 0, 10);
  SetWindowTextW(ControlWindow(Control::Ignore), std::to_wstring(stepped).c_str());
}

void MainWindow::OnCommand(int id, int code) {
  auto is = [id](Control control) { return id == ControlId(control); };
  if (code == BN_CLICKED) {
    if (is(Control::Button1)) return Route(&TForm1::Button1Click);
    if (is(Control::Button2)) return Route(&TForm1::Button2Click);
    if (is(Control::Button3)) return Route(&TForm1::Button3Click);
    if (is(Control::Button4)) return Route(&TForm1::Button4Click);
    if (is(Control::Button5)) return Route(&TForm1::Button5Click);
    if (is(Control::RadioButton1) || is(Control::RadioButton2) || is(Control::RadioButton3) ||
        is(Control::RadioButton4)) {
      UpdateTabStops();
      if (is(Control::RadioButton1) && IsChecked(Control::RadioButton1)) {
        Route(&TForm1::RadioButton1Click);
      } else if (is(Control::RadioButton2) && IsChecked(Control::RadioButton2)) {
        Route(&TForm1::RadioButton2Click);
      }
      return;
    }
  }
  if (code == CBN_EDITCHANGE && quiet_ == 0) {
    for (Control list : {Control::Seperator, Control::ComboBox1, Control::ComboBox2,
                         Control::ComboBox3, Control::ComboBox4, Control::ComboBox5}) {
      if (is(list)) DeselectOnTyping(ControlWindow(list));
    }
    if (is(Control::Seperator)) Route(&TForm1::SeperatorChange);
    return;
  }
  if (code == CBN_SELCHANGE && is(Control::Seperator)) return Route(&TForm1::SeperatorChange);
  if (code == EN_CHANGE && is(Control::other)) return Route(&TForm1::otherChange);
  if (code == EN_CHANGE && is(Control::Ignore) && quiet_ == 0) return IgnoreTextChanged();
  if (code == EN_KILLFOCUS && is(Control::Ignore)) return Route(&TForm1::IgnoreExit);
}

bool MainWindow::IsTooltipColoured(HWND control) const {
  if (!IsWindowEnabled(control)) return false;
  for (HWND own : controls_) {
    if (own == control || GetParent(control) == own) return true;
  }
  return false;
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->hwndFrom == arrows_ && header->code == UDN_DELTAPOS) {
        Step(reinterpret_cast<const NMUPDOWN*>(lparam)->iDelta);
        return 1;  // the arrows keep no number of their own
      }
      break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
      // Boxes and lists on the tooltip colour; a disabled or read-only box
      // asks with WM_CTLCOLORSTATIC, and a disabled one keeps the window's.
      HWND control = reinterpret_cast<HWND>(lparam);
      const bool box = message != WM_CTLCOLORSTATIC ||
                       control == ControlWindow(Control::preview);
      if (box && (message == WM_CTLCOLORLISTBOX || IsTooltipColoured(control))) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        SetBkColor(dc, GetSysColor(COLOR_INFOBK));
        return reinterpret_cast<LRESULT>(tooltip_brush_);
      }
      break;
    }
    default:
      break;
  }
  return WindowBase::OnMessage(message, wparam, lparam);
}

std::string MainWindow::Text(Control control) const {
  HWND window = ControlWindow(control);
  if (control == Control::StatusBar1) {
    const LRESULT length = LOWORD(SendMessageW(window, SB_GETTEXTLENGTHW, 0, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(window, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return Utf8(text);
  }
  return Utf8(WindowText(window));
}

void MainWindow::SetText(Control control, std::string_view text) {
  HWND window = ControlWindow(control);
  const std::wstring wide = Wide(text);
  if (control == Control::StatusBar1) {
    SendMessageW(window, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    return;
  }
  wchar_t window_class[16] = {};
  GetClassNameW(window, window_class, 16);
  if (lstrcmpiW(window_class, L"ComboBox") == 0) {
    // The list's text field only; the selected entry stays.
    ++quiet_;
    SetWindowTextW(ListField(window), wide.c_str());
    --quiet_;
    return;
  }
  SetWindowTextW(window, wide.c_str());
}

int MainWindow::SelectedIndex(Control list) const {
  return static_cast<int>(SendMessageW(ControlWindow(list), CB_GETCURSEL, 0, 0));
}

void MainWindow::SetEntries(Control list, const std::vector<std::string>& entries) {
  HWND window = ControlWindow(list);
  ++quiet_;
  SendMessageW(window, CB_RESETCONTENT, 0, 0);
  SetWindowTextW(ListField(window), L"");
  for (const std::string& entry : entries) {
    SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry).c_str()));
  }
  SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  --quiet_;
}

void MainWindow::Select(Control list, int index) {
  HWND window = ControlWindow(list);
  ++quiet_;
  SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  HWND field = ListField(window);
  if (index < 0) SetWindowTextW(field, L"");
  // A long name shows from its start.
  SendMessageW(field, EM_SETSEL, 0, 0);
  SendMessageW(field, EM_SCROLLCARET, 0, 0);
  --quiet_;
}

bool MainWindow::IsChecked(Control button) const {
  return SendMessageW(ControlWindow(button), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool MainWindow::IsEnabled(Control control) const {
  return IsWindowEnabled(ControlWindow(control)) != FALSE;
}

void MainWindow::SetEnabled(Control control, bool enabled) {
  EnableWindow(ControlWindow(control), enabled ? TRUE : FALSE);
  if (control == Control::Ignore) EnableWindow(arrows_, enabled ? TRUE : FALSE);
}

void MainWindow::SetVisible(Control control, bool visible) {
  ShowWindow(ControlWindow(control), visible ? SW_SHOWNA : SW_HIDE);
  if (control == Control::Ignore) ShowWindow(arrows_, visible ? SW_SHOWNA : SW_HIDE);
}

void MainWindow::SetProgress(int position) {
  SendMessageW(ControlWindow(Control::ProgressBar1), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void MainWindow::Focus(Control control) { SetFocus(ControlWindow(control)); }

ScreenRect MainWindow::Frame() const { return VisibleFrame(window_); }

ScreenRect MainWindow::WorkArea() const { return WorkAreaOf(window_); }

std::optional<std::string> MainWindow::OpenFileName(const std::string& start,
                                                    std::string_view filter) {
  return Dialogs::OpenFileName(window_, start, filter);
}

std::optional<std::string> MainWindow::SaveFileName(const std::string& start) {
  return Dialogs::SaveFileName(window_, start);
}

void MainWindow::ShowMessage(std::string_view text) { Dialogs::ShowMessage(window_, text); }

void MainWindow::OnClose() { PostQuitMessage(0); }

void MainWindow::Quit() { PostQuitMessage(0); }

void MainWindow::RunStarts() { run_ = std::make_unique<RunGuard>(std::initializer_list<HWND>{window_, info_, report_}); }

void MainWindow::Paint() { RunGuard::Paint(); }

void MainWindow::RunEnds() { run_.reset(); }

}  // namespace rowlink::ui::win32
