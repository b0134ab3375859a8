// Conversions started from the window, and the Report and Info windows.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "ui/dialog_recorder.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/tests/window_fixture.h"
#include "ui/win32/wide_text.h"

namespace rowlink::ui::win32 {
namespace {

using testing::Windows;

constexpr std::string_view kClubs = "person;club;hours\nann;chess;3\nbob;chess;5\nAnn;golf;2\n";
constexpr std::string_view kClubsNetwork =
    "*Vertices 4 2\r\n1 \"ann\"\r\n2 \"bob\"\r\n3 \"chess\"\r\n4 \"golf\"\r\n"
    "*Edges\r\n1 3 3\r\n2 3 5\r\n1 4 2\r\n";

// The clubs sample as a user sets it up: picked, semicolon, one line to
// skip, 2-mode, the hours as values.
std::string SetUpClubs(Windows& w) {
  const std::string input = w.PathOf("clubs.txt");
  std::filesystem::copy_file(std::filesystem::u8path(ROWLINK_SAMPLES "/clubs.txt"),
                             std::filesystem::u8path(input));
  w.PickInput(input);
  w.Choose(Control::Seperator, 2);
  w.SetText(Control::Ignore, "1");
  w.Choose(Control::ComboBox3, 4);
  return input;
}

std::vector<std::string> Tail(const std::vector<std::string>& lines, size_t count) {
  return std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(count), lines.end());
}

bool QuitWaiting() {
  MSG message{};
  return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

TEST(RunTest, AWholeRunThroughTheWindowWritesTheNetwork) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  const std::string input = SetUpClubs(w);
  EXPECT_EQ(w.Text(Control::DestinationFileName), w.PathOf("clubs.net"));
  EXPECT_EQ(w.Text(Control::preview), "person___club___hours");
  w.Click(Control::Button1);
  EXPECT_EQ(rowlink::testing::ReadBytes(w.PathOf("clubs.net")), kClubsNetwork);
  EXPECT_EQ(Tail(w.ReportLines(), 5),
            (std::vector<std::string>{" ", "Creating 2-mode network...", "4 lines in the text file",
                                      "4 vertices created. 1st mode: 2, 2nd mode: 2", "Finished."}));
  EXPECT_EQ(w.ReportLines().front(), "Input file selected: " + input);
  EXPECT_EQ(DialogRecorder::TakeMessages(), std::vector<std::string>{"Finished!"});
  EXPECT_EQ(w.Text(Control::StatusBar1), "Ready");
  EXPECT_EQ(SendMessageW(w.Window(Control::ProgressBar1), PBM_GETPOS, 0, 0), 0);
  // The log keeps CR LF between its lines, and the windows take input again.
  EXPECT_NE(WindowText(w.windows->form3_view.Log()).find(L"\r\nFinished."), std::wstring::npos);
  EXPECT_TRUE(IsWindowEnabled(w.Main()));
  EXPECT_TRUE(IsWindowEnabled(w.Report()));
}

TEST(RunTest, PickingTheInputPutsTheReportBelowTheMainWindow) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  const std::string input = w.File("ties.txt", "from\tto\tweight\nann\tbob\t3\n");
  w.Click(Control::Button3);  // cancelled: changes nothing
  EXPECT_EQ(w.Text(Control::DestinationFileName), "");
  DialogRecorder::QueueFileAnswer(w.PathOf("chosen.net"));
  w.Click(Control::Button3);
  EXPECT_FALSE(IsWindowVisible(w.Report()));
  w.PickInput(input);
  EXPECT_EQ(w.Text(Control::DestinationFileName), w.PathOf("ties.net"));
  EXPECT_EQ(w.Text(Control::preview), "from___to___weight");
  EXPECT_TRUE(IsWindowVisible(w.Report()));
  RECT main{}, report{};
  GetWindowRect(w.Main(), &main);
  GetWindowRect(w.Report(), &report);
  EXPECT_EQ(report.left, main.left);
  EXPECT_EQ(report.top, main.bottom);
  EXPECT_EQ(w.ReportLines(), (std::vector<std::string>{
                                 "Output file selected: " + w.PathOf("chosen.net"),
                                 "Input file selected: " + input,
                                 "Output file selected: " + w.PathOf("ties.net")}));
  // Each dialog opens with the name last chosen in it.
  EXPECT_EQ(DialogRecorder::TakeDialogStarts(), (std::vector<std::string>{"", "", ""}));
  w.Click(Control::Button3);
  w.Click(Control::Button2);
  EXPECT_EQ(DialogRecorder::TakeDialogStarts(), (std::vector<std::string>{w.PathOf("chosen.net"), input}));
}

// The run's message box is a real one, answered by a key press while the
// run waits; clicks and keys meant for the windows meanwhile are dropped.
TEST(RunTest, TheRunsMessageBoxTakesTheAnswerAndTheWindowsTakeNoInput) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  SetUpClubs(w);
  DialogRecorder::Start(/*record_messages=*/false);
  HWND info_button = w.Window(Control::Button5);
  HWND exit_button = w.Window(Control::Button4);
  HWND main = w.Main();
  std::atomic<bool> answered{false};
  std::wstring shown;
  std::thread user([&] {
    for (int round = 0; round < 1000 && !answered; ++round) {
      HWND box = FindWindowW(L"#32770", L"Rowlink");
      if (box != nullptr && IsWindowVisible(box)) {
        wchar_t text[256] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        shown = text;
        // A user clicks the Info and Exit buttons and closes the main
        // window while the run waits...
        for (HWND button : {info_button, exit_button}) {
          PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
          PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
          PostMessageW(button, WM_KEYDOWN, VK_SPACE, 1);
          PostMessageW(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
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
  w.Click(Control::Button1);
  const bool box_answered = answered;
  answered = true;
  user.join();
  ASSERT_TRUE(box_answered) << "no message box appeared";
  EXPECT_EQ(shown, L"Finished!");
  EXPECT_EQ(FindWindowW(L"#32770", L"Rowlink"), nullptr);
  EXPECT_EQ(rowlink::testing::ReadBytes(w.PathOf("clubs.net")), kClubsNetwork);
  w.Pump();
  EXPECT_FALSE(IsWindowVisible(w.Info()));
  EXPECT_FALSE(QuitWaiting());
  EXPECT_TRUE(IsWindowEnabled(main));
}

TEST(RunTest, AStoppedOrRefusedRunSaysWhyAndLeavesTheFiles) {
  ROWLINK_NEED_DESKTOP();
  const struct {
    int setup;
    const char* message;
    int progress;
  } cases[] = {
      {0, "Error: Dataset contains an empty cell! (row number 2: ann )", 100},
      {1, "Error: Dataset contains a loop! (row number 1: person person)", 100},
      {2, "Error: No output file selected!", 0},
      {3, "Error: Input file does not exist!", 0},
  };
  for (const auto& c : cases) {
    Windows w;
    w.PickInput(w.File("clubs.txt", "person;club\nann;\n"));
    w.Choose(Control::Seperator, 2);
    rowlink::testing::WriteBytes(w.PathOf("clubs.net"), "the old network");
    switch (c.setup) {
      case 1:
        w.Choose(Control::ComboBox2, 0);
        w.Click(Control::loops);
        break;
      case 2: w.SetText(Control::DestinationFileName, "  "); break;
      case 3: w.SetText(Control::SourceFileName, w.PathOf("missing.txt")); break;
      default: break;
    }
    DialogRecorder::TakeMessages();
    w.Click(Control::Button1);
    EXPECT_EQ(DialogRecorder::TakeMessages(), std::vector<std::string>{c.message}) << c.setup;
    EXPECT_EQ(SendMessageW(w.Window(Control::ProgressBar1), PBM_GETPOS, 0, 0), c.progress)
        << c.setup;
    EXPECT_EQ(rowlink::testing::ReadBytes(w.PathOf("clubs.net")), "the old network") << c.setup;
    EXPECT_TRUE(IsWindowEnabled(w.Main())) << c.setup;
  }
}

TEST(RunTest, InfoAndReportHideOnCloseAndTheMainWindowsCloseEndsTheProgram) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  w.Click(Control::Button5);
  ASSERT_TRUE(IsWindowVisible(w.Info()));
  RECT first{};
  GetWindowRect(w.Info(), &first);
  SetWindowPos(w.Info(), nullptr, first.left + 30, first.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SendMessageW(w.Info(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(w.Info()));
  EXPECT_TRUE(IsWindow(w.Info()));
  w.Click(Control::Button5);
  RECT again{};
  GetWindowRect(w.Info(), &again);
  EXPECT_TRUE(IsWindowVisible(w.Info()));
  EXPECT_EQ(again.left, first.left + 30);  // where the user left it
  EXPECT_EQ(again.top, first.top + 20);

  w.PickInput(w.File("a.txt", "a\tb\n"));
  ASSERT_TRUE(IsWindowVisible(w.Report()));
  SendMessageW(w.Report(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(w.Report()));
  EXPECT_FALSE(QuitWaiting());

  SendMessageW(w.Main(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(QuitWaiting());
}

TEST(RunTest, TheExitButtonEndsTheProgram) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  w.Click(Control::Button4);
  EXPECT_TRUE(QuitWaiting());
}

TEST(RunTest, TheInfoWindowsLinkOpensTheWholeUserGuideAddress) {
  ROWLINK_NEED_DESKTOP();
  Windows w;
  w.Click(Control::Button5);
  InfoWindow& info = w.windows->form2_view;
  EXPECT_EQ(Utf8(WindowText(info.Part(InfoControl::Label1))), "Rowlink");
  EXPECT_EQ(Utf8(WindowText(info.Part(InfoControl::Label2))), "Version: June 2012");
  EXPECT_EQ(Utf8(WindowText(info.Part(InfoControl::Memo2))).rfind(
                "Converting text file data sets into Kelvo format. \r\n", 0),
            0u);
  HWND link = info.Part(InfoControl::Label3);
  SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  w.Pump();
  const std::string address = w.windows->form2.UserGuideAddress();
  EXPECT_EQ(DialogRecorder::TakeOpenedAddresses(), std::vector<std::string>{address});
  // The default address is the user guide that ships beside the program.
  ASSERT_EQ(address.rfind("file:///", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(address.substr(8)))) << address;
  // The link shows the hand, in dark green and underlined.
  SendMessageW(info.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(link),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));
  HDC dc = GetDC(link);
  SendMessageW(info.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(link));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 102, 0));
  ReleaseDC(link, dc);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(link, WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_TRUE(font.lfUnderline);
  // Shown whole when it fits, else shortened; never wider than the window.
  RECT place{}, client{};
  GetWindowRect(link, &place);
  MapWindowPoints(nullptr, info.Handle(), reinterpret_cast<POINT*>(&place), 2);
  GetClientRect(info.Handle(), &client);
  EXPECT_LE(place.right, client.right);
  const std::string shown = Utf8(WindowText(link));
  EXPECT_TRUE(shown == address || shown.find("...") != std::string::npos) << shown;
}

}  // namespace
}  // namespace rowlink::ui::win32
