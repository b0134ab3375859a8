#include "ui/win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/whole_number.h"
#include "ui/main_window_logic.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/run_guard.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_scale.h"
#include "ui/window_text.h"

namespace rowlink::ui::win32 {
namespace {

constexpr int kFirstControlId = 100;
constexpr int kArrowsId = 300;
// How far a list's entries reach below its text field, at the main
// window's density (kMainForm.DesignDpi).
constexpr int kDropDownHeight = 200;

// The window class and styles of a control of `kind`.
struct KindLook {
  const wchar_t* window_class;
  DWORD style;
  DWORD ex_style;
};

KindLook LookOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
      return {L"Button", BS_PUSHBUTTON, 0};
    case ControlKind::Edit:
    case ControlKind::NumberBox:
      return {L"Edit", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::ReadOnlyEdit:
      return {L"Edit", ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE};
    case ControlKind::List:
      return {L"ComboBox", WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0};
    case ControlKind::ChoiceList:
      return {L"ComboBox", WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case ControlKind::RadioButton:
      return {L"Button", BS_AUTORADIOBUTTON, 0};
    case ControlKind::CheckBox:
      return {L"Button", BS_AUTOCHECKBOX, 0};
    case ControlKind::Label:
      return {L"Static", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case ControlKind::Frame:
      return {L"Button", BS_GROUPBOX, 0};
    case ControlKind::StatusBar:
      return {STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0};
    case ControlKind::ProgressBar:
      return {PROGRESS_CLASSW, 0, 0};
    case ControlKind::Text:
    case ControlKind::Link:
    case ControlKind::Log:
      break;  // none in this window
  }
  return {L"Static", 0, 0};
}

// The boxes show the tooltip colour.
bool IsBox(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::ReadOnlyEdit ||
         kind == ControlKind::List || kind == ControlKind::NumberBox;
}

bool IsList(ControlKind kind) {
  return kind == ControlKind::List || kind == ControlKind::ChoiceList;
}

bool IsChoice(ControlKind kind) {
  return kind == ControlKind::RadioButton || kind == ControlKind::CheckBox;
}

// The order in which the controls are made. A window made first lies on
// top, and Tab goes from each window to the next one made: the controls Tab
// reaches come first, in the tab order, then the others from the highest on
// the window (the progress bar over the status bar) to the lowest (the frames
// below the choices inside them).
std::vector<const MainControlDesign*> MakingOrder() {
  std::vector<const MainControlDesign*> order;
  for (const MainControlDesign& design : kMainControls) {
    if (design.TabPosition > 0) order.push_back(&design);
  }
  std::sort(order.begin(), order.end(),
            [](auto* a, auto* b) { return a->TabPosition < b->TabPosition; });
  for (auto design = std::rbegin(kMainControls); design != std::rend(kMainControls); ++design) {
    if (design->TabPosition == 0) order.push_back(&*design);
  }
  return order;
}

// Whether `design` is the first of its radio group that Tab reaches, which
// starts the group that the arrow keys move in.
bool StartsItsGroup(const MainControlDesign& design) {
  for (const MainControlDesign& other : kMainControls) {
    if (other.Kind == ControlKind::RadioButton && other.Group == design.Group &&
        other.TabPosition < design.TabPosition) {
      return false;
    }
  }
  return true;
}

// The text field of a list that takes typing; nothing for a list of fixed
// choices, which has none.
HWND ListField(HWND list) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!GetComboBoxInfo(list, &info) || info.hwndItem == list) return nullptr;
  return info.hwndItem;
}

std::string DecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 0 &&
      separator[0] != L'\0') {
    return Utf8(separator);
  }
  return ".";
}

}  // namespace

MainWindow::MainWindow() {
  tooltip_brush_ = GetSysColorBrush(COLOR_INFOBK);
  CreateTopWindow(L"RowlinkMainWindow", Wide(kMainForm.Caption).c_str(),
                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
}

MainWindow::~MainWindow() {
  // The window goes while nothing is routed: the logic may be gone already.
  logic_ = nullptr;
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
  if (index < 0 || index >= kControlCount) return std::string();
  return std::string(ControlName(static_cast<Control>(index)));
}

HWND MainWindow::ControlWindow(Control control) const {
  return controls_[static_cast<size_t>(control)];
}

void MainWindow::OnCreate() {
  ++quiet_;
  for (const MainControlDesign* design : MakingOrder()) {
    const KindLook look = LookOf(design->Kind);
    DWORD style = WS_VISIBLE | look.style;
    if (design->Kind == ControlKind::RadioButton) {
      // Tab reaches the checked choice only (UpdateTabStops).
      if (StartsItsGroup(*design)) style |= WS_GROUP;
    } else if (design->TabPosition > 0) {
      style |= WS_TABSTOP | WS_GROUP;
    }
    if (design->Default) style = (style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_DEFPUSHBUTTON;
    HWND control = AddControl(ControlId(design->Control), look.window_class,
                              Wide(design->Caption).c_str(), style, look.ex_style);
    controls_[static_cast<size_t>(design->Control)] = control;
    // Buttons and choices tell nobody of the focus they take (the boxes and
    // lists do): the window listens in.
    if (design->Kind == ControlKind::PushButton || IsChoice(design->Kind)) {
      SetWindowSubclass(control, ButtonProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    if (design->Kind == ControlKind::NumberBox) {
      // The up-down arrows step the number; the box keeps what was typed.
      arrows_ = AddControl(kArrowsId, UPDOWN_CLASSW, L"",
                           WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS);
      SendMessageW(arrows_, UDM_SETRANGE32, static_cast<WPARAM>(design->Lowest), design->Highest);
    }
    switch (design->Kind) {
      case ControlKind::StatusBar: {
        int one_part = -1;
        SendMessageW(control, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&one_part));
        break;
      }
      case ControlKind::ProgressBar:
        SendMessageW(control, PBM_SETRANGE32, static_cast<WPARAM>(design->Lowest), design->Highest);
        break;
      case ControlKind::List:
        SendMessageW(control, CB_LIMITTEXT, 0, 0);
        break;
      case ControlKind::ReadOnlyEdit:
        // It shows the whole text, however long.
        SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
        break;
      default:
        break;
    }
  }
  UpdateTabStops();
  Layout(WindowDpi(window_));
  // Files dragged from Explorer onto the window, or onto any control in it
  // (none of which takes them itself), come as WM_DROPFILES.
  DragAcceptFiles(window_, TRUE);
  --quiet_;
}

void MainWindow::Layout(int dpi) {
  dpi_ = dpi;
  const int design_dpi = kMainForm.DesignDpi;
  auto scaled = [&](int pixels) { return Scaled(pixels, design_dpi, dpi); };
  HFONT font = CreateDialogFont(kMainForm.FontPixels, design_dpi, dpi);
  const SIZE line = TextSize(window_, font, L"Xy");
  for (const MainControlDesign& design : kMainControls) {
    HWND control = ControlWindow(design.Control);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    int width = scaled(design.Place.Width);
    int height = scaled(design.Place.Height);
    const std::wstring text = WindowText(control);
    if (design.Kind == ControlKind::Label) {
      // A label takes the size of its text, which is never cut off.
      const SIZE size = TextSize(window_, font, text.c_str());
      width = static_cast<int>(size.cx) + 2;
      height = static_cast<int>(std::max(line.cy, size.cy));
    } else if (IsChoice(design.Kind)) {
      const SIZE size = TextSize(window_, font, text.c_str());
      width = std::max(width, static_cast<int>(size.cx) + Scaled(13 + 8, 96, dpi));
    }
    // A list's height reaches over its entries when they drop down.
    if (IsList(design.Kind)) height += scaled(kDropDownHeight);
    SetWindowPos(control, nullptr, scaled(design.Place.Left), scaled(design.Place.Top), width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (IsList(design.Kind)) {
      // The closed list as high as the edit boxes beside it: its text field
      // is that height less the list's frame, whose thickness the system
      // decides (at some densities it is not scaled), so it is measured.
      const int wanted = scaled(design.Place.Height);
      int field = std::max(wanted - Scaled(6, 96, dpi), 8);
      SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
      RECT closed{};
      GetWindowRect(control, &closed);
      const int frame = static_cast<int>(closed.bottom - closed.top) - field;
      if (frame >= 0 && std::max(wanted - frame, 8) != field) {
        field = std::max(wanted - frame, 8);
        SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
      }
    }
  }
  // The arrows go inside the box's right edge.
  SendMessageW(arrows_, UDM_SETBUDDY,
               reinterpret_cast<WPARAM>(ControlWindow(Control::SkipLinesBox)), 0);
  SetClientSize(window_, scaled(kMainForm.ClientWidth), scaled(kMainForm.ClientHeight), dpi);
  if (font_ != nullptr) DeleteObject(font_);
  font_ = font;
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::UpdateTabStops() {
  for (const MainControlDesign& design : kMainControls) {
    if (design.Kind != ControlKind::RadioButton) continue;
    HWND control = ControlWindow(design.Control);
    LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    style = IsChecked(design.Control) ? (style | WS_TABSTOP)
                                      : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrW(control, GWL_STYLE, style);
  }
}

void MainWindow::Route(void (MainWindowLogic::*handler)()) {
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
  HWND box = ControlWindow(Control::SkipLinesBox);
  const std::wstring text = WindowText(box);
  if (IsIgnoreBoxText(Utf8(text), DecimalSeparator())) {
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
  const int value = ParseWholeNumber(Text(Control::SkipLinesBox)).value_or(0);
  const MainControlDesign& box = DesignOf(Control::SkipLinesBox);
  const int stepped = std::clamp(value + delta, box.Lowest, box.Highest);
  SetWindowTextW(ControlWindow(Control::SkipLinesBox), std::to_wstring(stepped).c_str());
}

void MainWindow::OnCommand(int id, int code) {
  auto is = [id](Control control) { return id == ControlId(control); };
  const int index = id - kFirstControlId;
  if (index >= 0 && index < kControlCount) {
    const ControlKind kind = kMainControls[static_cast<size_t>(index)].Kind;
    const bool list = IsList(kind);
    if ((list && code == CBN_SETFOCUS) || (!list && IsBox(kind) && code == EN_SETFOCUS)) {
      return FocusMoved();
    }
  }
  if (code == BN_CLICKED) {
    if (is(Control::CreateButton)) return Route(&MainWindowLogic::OnCreatePressed);
    if (is(Control::InputFileButton)) return Route(&MainWindowLogic::OnInputFilePressed);
    if (is(Control::OutputFileButton)) return Route(&MainWindowLogic::OnOutputFilePressed);
    if (is(Control::ExitButton)) return Route(&MainWindowLogic::OnExitPressed);
    if (is(Control::InfoButton)) return Route(&MainWindowLogic::OnInfoPressed);
    if (id >= kFirstControlId && id < kFirstControlId + kControlCount &&
        kMainControls[static_cast<size_t>(id - kFirstControlId)].Kind == ControlKind::RadioButton) {
      UpdateTabStops();
      if (is(Control::OneModeChoice) && IsChecked(Control::OneModeChoice)) {
        Route(&MainWindowLogic::OnOneModeChosen);
      } else if (is(Control::TwoModeChoice) && IsChecked(Control::TwoModeChoice)) {
        Route(&MainWindowLogic::OnTwoModeChosen);
      }
      return;
    }
  }
  if (code == CBN_EDITCHANGE && quiet_ == 0) {
    for (const MainControlDesign& design : kMainControls) {
      if (design.Kind == ControlKind::List && is(design.Control)) {
        DeselectOnTyping(ControlWindow(design.Control));
      }
    }
    if (is(Control::SeparatorList)) Route(&MainWindowLogic::OnSeparatorChanged);
    return;
  }
  if (code == CBN_SELCHANGE && is(Control::SeparatorList))
    return Route(&MainWindowLogic::OnSeparatorChanged);
  if (code == CBN_SELCHANGE && is(Control::ReadAsList))
    return Route(&MainWindowLogic::OnReadAsChanged);
  if (code == BN_CLICKED && is(Control::TrimCheck)) return Route(&MainWindowLogic::OnTrimClicked);
  if (code == BN_CLICKED && is(Control::DropLoopsCheck))
    return Route(&MainWindowLogic::OnDropLoopsClicked);
  if (code == EN_CHANGE && is(Control::OtherSeparatorBox))
    return Route(&MainWindowLogic::OnOtherSeparatorChanged);
  if (code == EN_CHANGE && is(Control::SkipLinesBox) && quiet_ == 0) return IgnoreTextChanged();
  if (code == EN_KILLFOCUS && is(Control::SkipLinesBox))
    return Route(&MainWindowLogic::OnSkipLinesLeft);
}

void MainWindow::OnDropFiles(HDROP drop) {
  // Of several files the first is the input. While the window is disabled
  // (a dialog of its own is open, or a run holds it) a drop is ignored.
  std::wstring path;
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
    path.resize(DragQueryFileW(drop, 0, nullptr, 0) + 1);
    path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
  }
  DragFinish(drop);
  if (path.empty() || logic_ == nullptr || !IsWindowEnabled(window_)) return;
  logic_->OnFileDropped(Utf8(path));
}

void MainWindow::RememberFocus() {
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(window_, focus)) focus_ = focus;
}

void MainWindow::RestoreFocus() {
  HWND focus = focus_;
  if (focus == nullptr || !IsWindow(focus) || !IsChild(window_, focus) ||
      !IsWindowVisible(focus) || !IsWindowEnabled(focus)) {
    focus = GetNextDlgTabItem(window_, nullptr, FALSE);
  }
  if (focus != nullptr) SetFocus(focus);
}

HWND MainWindow::DefaultButton() const {
  HWND focus = GetFocus();
  for (const MainControlDesign& design : kMainControls) {
    if (design.Kind == ControlKind::PushButton && ControlWindow(design.Control) == focus) {
      return focus;
    }
  }
  for (const MainControlDesign& design : kMainControls) {
    if (design.Default) return ControlWindow(design.Control);
  }
  return nullptr;
}

void MainWindow::ShowDefaultLook() {
  // Only while the focus is in the window: leaving it changes nothing.
  HWND focus = GetFocus();
  if (focus == nullptr || (focus != window_ && !IsChild(window_, focus))) return;
  HWND default_button = DefaultButton();
  for (const MainControlDesign& design : kMainControls) {
    if (design.Kind != ControlKind::PushButton) continue;
    HWND button = ControlWindow(design.Control);
    const LONG_PTR type = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
    const LONG_PTR wanted = button == default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (type != wanted) SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>(wanted), TRUE);
  }
}

void MainWindow::FocusMoved() {
  RememberFocus();
  ShowDefaultLook();
}

LRESULT CALLBACK MainWindow::ButtonProcedure(HWND button, UINT message, WPARAM wparam,
                                             LPARAM lparam, UINT_PTR, DWORD_PTR self) {
  const LRESULT result = DefSubclassProc(button, message, wparam, lparam);
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
    reinterpret_cast<MainWindow*>(self)->FocusMoved();
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(button, ButtonProcedure, 1);
  }
  return result;
}

bool MainWindow::IsTooltipColoured(HWND control) const {
  if (!IsWindowEnabled(control)) return false;
  for (const MainControlDesign& design : kMainControls) {
    HWND own = ControlWindow(design.Control);
    if (IsBox(design.Kind) && (own == control || GetParent(control) == own)) return true;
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
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_ACTIVATE:
      // Left: the focused control is noted. Active again (after another
      // program, the Info window, or a dialog that closed): it gets the
      // focus back, where Windows would leave it on the window itself.
      if (LOWORD(wparam) == WA_INACTIVE) {
        RememberFocus();
      } else if (HIWORD(wparam) == 0) {
        RestoreFocus();
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case DM_GETDEFID: {
      // The dialog keys ask for the button that Return presses.
      HWND button = DefaultButton();
      if (button == nullptr) break;
      return MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID);
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
      // Boxes and lists on the tooltip colour; a disabled or read-only box
      // asks with WM_CTLCOLORSTATIC, and a disabled one keeps the window's.
      HWND control = reinterpret_cast<HWND>(lparam);
      const bool box =
          message != WM_CTLCOLORSTATIC || control == ControlWindow(Control::PreviewBox);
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
  if (control == Control::StatusBar) {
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
  if (control == Control::StatusBar) {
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
  if (HWND field = ListField(window)) SetWindowTextW(field, L"");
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
  if (field == nullptr) {
    --quiet_;
    return;
  }
  if (index < 0) SetWindowTextW(field, L"");
  // A long name shows from its start.
  SendMessageW(field, EM_SETSEL, 0, 0);
  SendMessageW(field, EM_SCROLLCARET, 0, 0);
  --quiet_;
}

bool MainWindow::IsChecked(Control button) const {
  return SendMessageW(ControlWindow(button), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::SetChecked(Control button, bool checked) {
  const MainControlDesign& design = DesignOf(button);
  if (checked && design.Kind == ControlKind::RadioButton) {
    for (const MainControlDesign& other : kMainControls) {
      if (other.Kind == ControlKind::RadioButton && other.Group == design.Group) {
        SendMessageW(ControlWindow(other.Control), BM_SETCHECK, BST_UNCHECKED, 0);
      }
    }
  }
  SendMessageW(ControlWindow(button), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  UpdateTabStops();
}

bool MainWindow::IsEnabled(Control control) const {
  return IsWindowEnabled(ControlWindow(control)) != FALSE;
}

void MainWindow::SetEnabled(Control control, bool enabled) {
  EnableWindow(ControlWindow(control), enabled ? TRUE : FALSE);
  if (control == Control::SkipLinesBox) EnableWindow(arrows_, enabled ? TRUE : FALSE);
}

void MainWindow::SetVisible(Control control, bool visible) {
  ShowWindow(ControlWindow(control), visible ? SW_SHOWNA : SW_HIDE);
  if (control == Control::SkipLinesBox) ShowWindow(arrows_, visible ? SW_SHOWNA : SW_HIDE);
}

void MainWindow::SetProgress(int position) {
  SendMessageW(ControlWindow(Control::ProgressBar), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void MainWindow::Focus(Control control) { SetFocus(ControlWindow(control)); }

ScreenRect MainWindow::Frame() const { return VisibleFrame(window_); }

ScreenRect MainWindow::WorkArea() const { return WorkAreaOf(window_); }

std::optional<std::string> MainWindow::OpenFileName(const std::string& start,
                                                    FileFilters filters, int& filter) {
  return Dialogs::OpenFileName(window_, start, filters, filter);
}

std::optional<std::string> MainWindow::SaveFileName(const std::string& start,
                                                    const std::string& name, FileFilters filters,
                                                    std::string_view default_ending) {
  return Dialogs::SaveFileName(window_, start, name, filters, default_ending);
}

void MainWindow::ShowMessage(std::string_view text, MessageIcon icon) {
  Dialogs::ShowMessage(window_, text, icon);
}

void MainWindow::OnClose() { PostQuitMessage(0); }

void MainWindow::Quit() { PostQuitMessage(0); }

void MainWindow::RunStarts() {
  run_ = std::make_unique<RunGuard>(std::initializer_list<HWND>{window_, info_, report_});
}

void MainWindow::Paint() { RunGuard::Paint(); }

void MainWindow::RunEnds() { run_.reset(); }

}  // namespace rowlink::ui::win32
