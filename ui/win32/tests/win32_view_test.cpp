// What only the Win32 view does itself, beyond the view suite: the focus
// mark, the lists' dropped entries, the log's line ends, and the helpers
// of the Info window's link and the file dialogs.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "ui/win32/dialogs.h"
#include "ui/win32/info_window.h"
#include "ui/win32/tests/win32_driver.h"
#include "ui/win32/wide_text.h"

namespace rowlink::ui::win32 {
namespace {

using testing::Win32Driver;
using ui::testing::Key;
using ui::testing::Window;

// Skips the test when no windows can be made here.
#define ROWLINK_NEED_DESKTOP()                                      \
  do {                                                              \
    if (!Win32Driver::CanOpenWindows())                             \
      GTEST_SKIP() << "no desktop to open windows on (no display)"; \
  } while (false)

// The focused control always shows its focus mark, not only once the
// keyboard was used.
TEST(Win32ViewTest, TheFocusedButtonShowsItsFocusMark) {
  ROWLINK_NEED_DESKTOP();
  Win32Driver w;
  w.Focus(Control::InfoButton);
  const LRESULT hidden = SendMessageW(w.ControlWindow(Control::InfoButton), WM_QUERYUISTATE, 0, 0);
  EXPECT_FALSE(hidden & UISF_HIDEFOCUS);
}

TEST(Win32ViewTest, ADroppedListShowsTheTooltipColour) {
  ROWLINK_NEED_DESKTOP();
  Win32Driver w;
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(w.ControlWindow(Control::Info1ColumnList), &info);
  EXPECT_EQ(Win32Driver::BackgroundOf(w.Handle(Window::Main), info.hwndList, WM_CTLCOLORLISTBOX),
            GetSysColor(COLOR_INFOBK));
}

// The log keeps CR LF between its lines, as an edit control of Windows does.
TEST(Win32ViewTest, TheLogKeepsCrLfBetweenItsLines) {
  ROWLINK_NEED_DESKTOP();
  Win32Driver w;
  w.PickInput(w.File("ties.txt", "a\tb\n"));
  const std::wstring log = WindowText(w.windows->report_view.Log());
  EXPECT_EQ(log, Wide("Input file selected: " + w.PathOf("ties.txt") +
                      "\r\nOutput file selected: " + w.PathOf("ties.net")));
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

}  // namespace
}  // namespace rowlink::ui::win32
