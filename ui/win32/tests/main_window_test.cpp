// The main window's controls and keyboard, driven by control name.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "ui/dialog_recorder.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/info_window.h"
#include "ui/win32/tests/window_fixture.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_scale.h"

namespace rowlink::ui::win32 {
namespace {

using testing::Windows;

std::string Caption(HWND window) { return Utf8(WindowText(window)); }

RECT ClientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

TEST(MainWindowTest, StartsWithTheDesignedControls) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  EXPECT_EQ(Caption(w.Main()), "Rowlink: Create Kelvo Files from Text Files");
  EXPECT_EQ(Caption(w.Report()), "Rowlink: Report");
  EXPECT_EQ(Caption(w.Info()), "Info");
  EXPECT_FALSE(IsWindowVisible(w.Info()));
  EXPECT_FALSE(IsWindowVisible(w.Report()));
  EXPECT_EQ(w.Entries(Control::Seperator),
            (std::vector<std::string>{"tab", "comma", "semicolon", "blank", "other"}));
  EXPECT_EQ(w.Selected(Control::Seperator), 0);
  EXPECT_EQ(w.Text(Control::Seperator), "tab");
  EXPECT_FALSE(IsWindowEnabled(w.Window(Control::other)));
  EXPECT_EQ(w.Text(Control::other), ":");
  EXPECT_TRUE(GetWindowLongPtrW(w.Window(Control::preview), GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(w.Entries(Control::ComboBox3), std::vector<std::string>{"1"});
  EXPECT_EQ(w.Text(Control::ComboBox3), "1");
  EXPECT_TRUE(w.Entries(Control::ComboBox1).empty());
  EXPECT_TRUE(w.Checked(Control::RadioButton2));
  EXPECT_TRUE(w.Checked(Control::RadioButton4));
  EXPECT_FALSE(IsWindowVisible(w.Window(Control::RadioButton3)));
  EXPECT_FALSE(IsWindowVisible(w.Window(Control::RadioButton4)));
  EXPECT_TRUE(w.Checked(Control::loops));
  EXPECT_FALSE(w.Checked(Control::empty));
  EXPECT_EQ(w.Text(Control::Ignore), "0");
  EXPECT_EQ(w.Text(Control::StatusBar1), "Ready");
  EXPECT_EQ(SendMessageW(w.Window(Control::ProgressBar1), PBM_GETPOS, 0, 0), 0);
  EXPECT_EQ(SendMessageW(w.Window(Control::ProgressBar1), PBM_GETRANGE, FALSE, 0), 100);
  const std::pair<Control, const char*> captions[] = {
      {Control::Button1, "Create Kelvo File"}, {Control::Button2, "Input File"},
      {Control::Button3, "Output File"}, {Control::Button4, "Exit"}, {Control::Button5, "Info"}};
  for (const auto& [button, caption] : captions) {
    EXPECT_EQ(Caption(w.Window(button)), caption) << ControlName(button);
  }
  EXPECT_EQ(GetFocus(), w.Window(Control::Button1));
}

// The designed sizes at 120 (main window) and 96 pixels per inch, scaled
// to the monitor's density; fixed, not resizable.
TEST(MainWindowTest, WindowsHaveTheirDesignedSizeForTheDensity) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  const int dpi = WindowDpi(w.Main());
  const struct {
    HWND window;
    int design_dpi, width, height;
  } sizes[] = {{w.Main(), 120, 960, 279}, {w.Report(), 96, 784, 201}, {w.Info(), 96, 296, 116}};
  for (const auto& size : sizes) {
    const RECT client = ClientOf(size.window);
    EXPECT_EQ(client.right, Scaled(size.width, size.design_dpi, dpi)) << Caption(size.window);
    EXPECT_EQ(client.bottom, Scaled(size.height, size.design_dpi, dpi)) << Caption(size.window);
    EXPECT_FALSE(GetWindowLongPtrW(size.window, GWL_STYLE) & WS_THICKFRAME);
  }
  RECT button{};
  GetWindowRect(w.Window(Control::Button1), &button);
  MapWindowPoints(nullptr, w.Main(), reinterpret_cast<POINT*>(&button), 2);
  EXPECT_EQ(button.left, Scaled(738, 120, dpi));
  EXPECT_EQ(button.top, Scaled(212, 120, dpi));
  EXPECT_EQ(button.right - button.left, Scaled(110, 120, dpi));
}

std::vector<std::string> TabChain(const Windows& w) {
  std::vector<std::string> chain;
  HWND start = w.Window(Control::Button1);
  HWND control = start;
  do {
    // A list's text field stands for its list.
    HWND named = GetParent(control) == w.Main() ? control : GetParent(control);
    chain.push_back(MainWindow::ControlNameOfId(GetDlgCtrlID(named)));
    control = GetNextDlgTabItem(w.Main(), control, FALSE);
  } while (control != start && control != nullptr && chain.size() < 100);
  return chain;
}

// Tab reaches the controls in the designed order, and of each radio pair
// only the checked button (the direction pair only while it shows); the
// arrow keys move within a pair and check the button they reach.
TEST(MainWindowTest, TabReachesTheControlsInOrderAndTheCheckedButtonOfEachPair) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  const std::vector<std::string> head = {"Button1", "Button2", "SourceFileName",
                                         "DestinationFileName", "Button3", "Button4", "Button5",
                                         "Ignore", "ComboBox1", "ComboBox2", "Seperator",
                                         "preview"};
  const std::vector<std::string> tail = {"ComboBox3", "ComboBox4", "ComboBox5", "Pre1", "Suff1",
                                         "Pre2", "Suff2", "empty", "loops"};
  auto joined = [&](std::vector<std::string> middle) {
    std::vector<std::string> all = head;
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  EXPECT_EQ(TabChain(w), joined({"RadioButton2"}));
  w.Click(Control::RadioButton1);
  EXPECT_TRUE(IsWindowVisible(w.Window(Control::RadioButton3)));
  EXPECT_EQ(TabChain(w), joined({"RadioButton1", "RadioButton4"}));

  // The Tab key itself, through the program's loop.
  SetFocus(w.Window(Control::Button1));
  w.Press(VK_TAB);
  EXPECT_EQ(GetFocus(), w.Window(Control::Button2));

  SetFocus(w.Window(Control::RadioButton1));
  w.Press(VK_DOWN);
  EXPECT_EQ(GetFocus(), w.Window(Control::RadioButton2));
  EXPECT_TRUE(w.Checked(Control::RadioButton2));
  EXPECT_FALSE(w.Checked(Control::RadioButton1));
  EXPECT_FALSE(IsWindowVisible(w.Window(Control::RadioButton3)));
  EXPECT_TRUE(w.Checked(Control::RadioButton4));  // the pairs are separate groups
}

// Return presses the button that has the focus, and that button shows its
// focus mark.
TEST(MainWindowTest, ReturnPressesTheFocusedButton) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  SetFocus(w.Window(Control::Button5));
  w.Press(VK_RETURN);
  EXPECT_TRUE(IsWindowVisible(w.Info()));
  const LRESULT hidden = SendMessageW(w.Window(Control::Button5), WM_QUERYUISTATE, 0, 0);
  EXPECT_FALSE(hidden & UISF_HIDEFOCUS);
}

TEST(MainWindowTest, TypingIntoAListLeavesNoSelectedEntry) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  w.SetText(Control::SourceFileName, w.File("in.txt", "a;b\n"));
  w.Choose(Control::Seperator, 4);
  EXPECT_TRUE(IsWindowEnabled(w.Window(Control::other)));
  w.Choose(Control::Seperator, 1);
  EXPECT_FALSE(IsWindowEnabled(w.Window(Control::other)));
  EXPECT_EQ(w.Logic().CurrentSeparator(), ",");

  w.Choose(Control::Seperator, 4);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(w.Window(Control::Seperator), &info);
  SendMessageW(info.hwndItem, EM_SETSEL, 5, 5);  // the caret after the entry's text
  w.Type(info.hwndItem, L"x");
  EXPECT_EQ(w.Selected(Control::Seperator), -1);
  EXPECT_EQ(w.Text(Control::Seperator), "otherx");
  // The typing reached the separator's handler: a typed text means a tab.
  EXPECT_FALSE(IsWindowEnabled(w.Window(Control::other)));
  EXPECT_EQ(w.Logic().CurrentSeparator(), "\t");

  // The column lists too: a typed text is no column.
  w.Choose(Control::Seperator, 2);
  ASSERT_EQ(w.Entries(Control::ComboBox1).size(), 2u);
  w.Choose(Control::ComboBox1, 1);
  GetComboBoxInfo(w.Window(Control::ComboBox1), &info);
  w.Type(info.hwndItem, L"7");
  EXPECT_EQ(w.Selected(Control::ComboBox1), -1);
  EXPECT_EQ(w.Logic().SettingsFromControls().FirstColumn, 0);
}

TEST(MainWindowTest, OwnSeparatorTextReloadsTheColumns) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  w.SetText(Control::SourceFileName, w.File("in.txt", "a:b|c\n"));
  w.Choose(Control::Seperator, 4);
  EXPECT_EQ(w.Entries(Control::ComboBox1), (std::vector<std::string>{"a", "b|c"}));
  SendMessageW(w.Window(Control::other), EM_SETSEL, 0, -1);
  w.Type(w.Window(Control::other), L"|");
  EXPECT_EQ(w.Text(Control::other), "|");
  EXPECT_EQ(w.Entries(Control::ComboBox1), (std::vector<std::string>{"a:b", "c"}));
}

TEST(MainWindowTest, IgnoreBoxKeepsWhatIsTypedAndStepsWithinItsRange) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  HWND box = w.Window(Control::Ignore);
  SetFocus(box);
  w.Press(VK_DOWN);  // the arrows' key
  EXPECT_EQ(w.Text(Control::Ignore), "0");
  for (int i = 0; i < 12; ++i) w.Press(VK_UP);
  EXPECT_EQ(w.Text(Control::Ignore), "10");

  w.SetText(Control::Ignore, "");
  w.Type(box, L"25x");  // the letter is refused
  EXPECT_EQ(w.Text(Control::Ignore), "25");
  EXPECT_EQ(w.Logic().SettingsFromControls().SkipLines, 25);
  SetFocus(w.Window(Control::Button1));  // losing the focus brings it into range
  w.Pump();
  EXPECT_EQ(w.Text(Control::Ignore), "10");

  w.SetText(Control::Ignore, "");
  w.Type(box, L"-");
  SetFocus(w.Window(Control::Button1));
  w.Pump();
  EXPECT_EQ(w.Text(Control::Ignore), "-");
  EXPECT_EQ(w.Logic().SettingsFromControls().SkipLines, 0);
}

// The colour a control asks its window for, as it paints itself.
COLORREF BackgroundOf(HWND window, HWND control, UINT message) {
  HDC dc = GetDC(control);
  SetBkColor(dc, RGB(1, 2, 3));
  SendMessageW(window, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  const COLORREF colour = GetBkColor(dc);
  ReleaseDC(control, dc);
  return colour;
}

TEST(MainWindowTest, BoxesShowTheTooltipColourAndADisabledBoxLooksDisabled) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  const COLORREF tooltip = GetSysColor(COLOR_INFOBK);
  for (Control box : {Control::SourceFileName, Control::Pre1, Control::Ignore}) {
    EXPECT_EQ(BackgroundOf(w.Main(), w.Window(box), WM_CTLCOLOREDIT), tooltip) << ControlName(box);
  }
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(w.Window(Control::ComboBox4), &info);
  EXPECT_EQ(BackgroundOf(w.Main(), info.hwndItem, WM_CTLCOLOREDIT), tooltip);
  EXPECT_EQ(BackgroundOf(w.Main(), info.hwndList, WM_CTLCOLORLISTBOX), tooltip);
  // The read-only preview asks as a static control does.
  EXPECT_EQ(BackgroundOf(w.Main(), w.Window(Control::preview), WM_CTLCOLORSTATIC), tooltip);
  // Disabled, the own-separator box asks the same way and keeps the window's colour.
  EXPECT_NE(BackgroundOf(w.Main(), w.Window(Control::other), WM_CTLCOLORSTATIC), tooltip);
}

TEST(MainWindowTest, NoCaptionIsCutOff) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  w.Click(Control::RadioButton1);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(w.Main(), WM_GETFONT, 0, 0));
  for (Control choice : {Control::RadioButton1, Control::RadioButton2, Control::RadioButton3,
                         Control::RadioButton4, Control::empty, Control::loops}) {
    HWND control = w.Window(choice);
    font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    const SIZE text = TextSize(control, font, WindowText(control).c_str());
    RECT place{};
    GetClientRect(control, &place);
    EXPECT_GE(place.right, text.cx + GetSystemMetrics(SM_CXMENUCHECK)) << ControlName(choice);
  }
  // Every label of the window as wide as its text.
  for (HWND child = GetWindow(w.Main(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t kind[16] = {};
    GetClassNameW(child, kind, 16);
    if (lstrcmpiW(kind, L"Static") != 0) continue;
    font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    RECT place{};
    GetClientRect(child, &place);
    EXPECT_GE(place.right, TextSize(child, font, WindowText(child).c_str()).cx)
        << Caption(child);
  }
}

TEST(ShortenInMiddleTest, KeepsBothEndsAndFitsTheRoom) {
  // One unit a character.
  auto width = [](const std::wstring& text) { return static_cast<int>(text.size()); };
  const struct {
    const wchar_t* text;
    int room;
    const wchar_t* shown;
  } cases[] = {
      {L"file:///C:/guide.html", 40, L"file:///C:/guide.html"},
      {L"file:///C:/guide.html", 21, L"file:///C:/guide.html"},
      {L"file:///C:/guide.html", 20, L"file:///C...ide.html"},
      {L"abcdefghij", 7, L"ab...ij"},
      {L"abcdefghij", 8, L"abc...ij"},
      {L"abcdefghij", 2, L"..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortenInMiddle(c.text, c.room, width), c.shown) << c.room;
  }
}

TEST(DialogsTest, FilterEntryNamesItsPattern) {
  EXPECT_EQ(FilterPattern("Textdateien (*.txt)"), "*.txt");
  EXPECT_EQ(FilterPattern("*.csv"), "*.csv");
}

}  // namespace
}  // namespace rowlink::ui::win32
