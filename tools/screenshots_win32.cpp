// rowlink-screenshots: opens Rowlink's windows as a user would see them,
// picks a copy of an input file, runs it, and saves a picture of each window as a
// 24-bit BMP file, so that anyone can look at the windows without clicking
// through.
//   rowlink-screenshots INPUT FOLDER [CSV_INPUT [UTF16_INPUT OPEN_QUOTE_INPUT]]
// With CSV_INPUT, a spreadsheet's CSV file, the main window is then shown
// once more with it picked in the spreadsheet CSV reading (main-window-csv.bmp);
// with UTF16_INPUT, a spreadsheet's UTF-16 export, the main window and the
// Report once it is picked (main-window-utf16.bmp, report-window-utf16.bmp),
// and with OPEN_QUOTE_INPUT the Report of a run that a quote left open stops
// (report-window-open-quote.bmp).
//   rowlink-screenshots --start-with INPUT FOLDER
// starts as the program started with INPUT does and saves the screen
// (start-with-file.bmp), to show where the Report window goes.
//   rowlink-screenshots --batch FOLDER NAME PARAMETER...
// runs the batch program with PARAMETERs as it runs without a console and
// saves each message box it shows (NAME-1.bmp, ...), answering it.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/message_boxes.h"
#include "shell/program.h"
#include "shell/windows_arguments.h"
#include "ui/application_title.h"
#include "ui/dialog_recorder.h"
#include "ui/window_entry.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_scale.h"
#include "ui/win32/windows.h"

namespace {

using namespace rowlink::ui;
using namespace rowlink::ui::win32;

void Pump() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (HandleDialogKeys(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The window with its frame, as the screen shows it.
bool SaveBitmap(HWND window, const std::wstring& path) {
  const rowlink::ui::ScreenRect visible = VisibleFrame(window);
  const RECT frame{visible.Left, visible.Top, visible.Right(), visible.Bottom()};
  const int width = visible.Width;
  const int height = visible.Height;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // What the screen shows there; the window is on top.
  BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
  GdiFlush();
  const DWORD row = static_cast<DWORD>((width * 3 + 3) & ~3);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + row * static_cast<DWORD>(height);
  bool written = false;
  if (FILE* out = _wfopen(path.c_str(), L"wb")) {
    written =
        std::fwrite(&file, sizeof file, 1, out) == 1 &&
        std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
        std::fwrite(bits, row, static_cast<size_t>(height), out) == static_cast<size_t>(height);
    std::fclose(out);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return written;
}

void PumpFor(int rounds) {
  for (int round = 0; round < rounds; ++round) {
    Pump();
    Sleep(10);
  }
}

std::wstring FullPath(const std::string& path) {
  std::wstring full(32768, L'\0');
  full.resize(GetFullPathNameW(Wide(path).c_str(), 32768, full.data(), nullptr));
  return full;
}

// `input` copied into `folder`, where the network file goes too.
std::wstring CopyInto(const std::wstring& folder, const std::string& input) {
  const std::wstring full = FullPath(input);
  const std::wstring copy = folder + L"\\" + full.substr(full.find_last_of(L"\\/") + 1);
  if (!CopyFileW(full.c_str(), copy.c_str(), FALSE)) return {};
  return copy;
}

// The program as started with a file: the main window shows and picks it
// as the program does; the screen then shows where the Report window went.
int StartWithFile(const std::string& input, const std::wstring& folder) {
  const std::wstring copy = CopyInto(folder, input);
  if (copy.empty()) return 1;
  ProgramWindows program;
  if (!program.Created()) return 1;
  program.ShowMainWindow();
  program.main_view.Focus(Control::CreateButton);
  DialogRecorder::Start();
  program.main_logic.OnFileDropped(Utf8(copy));
  PumpFor(150);
  const ScreenRect main = VisibleFrame(program.main_view.Handle());
  const ScreenRect report = VisibleFrame(program.report_view.Handle());
  std::cout << "main frame bottom " << main.Bottom() << ", report frame top " << report.Top << '\n';
  return SaveBitmap(GetDesktopWindow(), folder + L"\\start-with-file.bmp") ? 0 : 1;
}

// The batch program without a console: each message box it shows is saved
// once it has been painted, and answered with OK, by a thread that watches
// for it.
int BatchBoxes(const std::wstring& folder, const std::string& name,
               std::vector<std::string> parameters) {
  std::atomic<bool> done{false};
  std::atomic<int> saved{0};
  const std::wstring title = Wide(kApplicationTitle);
  std::thread watcher([&] {
    while (!done) {
      HWND box = FindWindowW(L"#32770", title.c_str());
      if (box == nullptr) {
        Sleep(20);
        continue;
      }
      Sleep(500);  // painted
      const int number = ++saved;
      SaveBitmap(box, folder + L"\\" + Wide(name) + L"-" + std::to_wstring(number) + L".bmp");
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      while (IsWindow(box)) Sleep(20);
    }
  });
  std::ostringstream unseen;
  int status = 0;
  {
    const auto show = [](std::string_view text, rowlink::BoxIcon icon) {
      BatchMessageIcon shown = BatchMessageIcon::Information;
      if (icon == rowlink::BoxIcon::Warning) shown = BatchMessageIcon::Warning;
      if (icon == rowlink::BoxIcon::Error) shown = BatchMessageIcon::Error;
      ShowBatchMessage(text, shown);
    };
    rowlink::BatchStream out(false, unseen, /*errors=*/false, show);
    rowlink::BatchStream errors(false, unseen, /*errors=*/true, show);
    parameters.insert(parameters.begin(), "rowlink");
    status = rowlink::RunProgram(parameters, out.Stream(), errors.Stream());
  }
  done = true;
  watcher.join();
  std::cout << name << ": exit " << status << ", " << saved << " boxes\n";
  return saved > 0 ? 0 : 1;
}

}  // namespace

int main() {
  const std::vector<std::string> arguments = rowlink::ProcessArguments();
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS;
  InitCommonControlsEx(&controls);
  if (arguments.size() == 4 && arguments[1] == "--start-with") {
    const std::wstring folder = FullPath(arguments[3]);
    CreateDirectoryW(folder.c_str(), nullptr);
    return StartWithFile(arguments[2], folder);
  }
  if (arguments.size() >= 4 && arguments[1] == "--batch") {
    const std::wstring folder = FullPath(arguments[2]);
    CreateDirectoryW(folder.c_str(), nullptr);
    return BatchBoxes(folder, arguments[3],
                      std::vector<std::string>(arguments.begin() + 4, arguments.end()));
  }
  if (arguments.size() != 3 && arguments.size() != 4 && arguments.size() != 6) {
    std::cerr << "Usage: rowlink-screenshots INPUT FOLDER [CSV_INPUT [UTF16_INPUT OPEN_QUOTE_INPUT]]\n"
                 "       rowlink-screenshots --start-with INPUT FOLDER\n"
                 "       rowlink-screenshots --batch FOLDER NAME PARAMETER...\n";
    return 1;
  }
  std::wstring input(32768, L'\0');
  input.resize(GetFullPathNameW(Wide(arguments[1]).c_str(), 32768, input.data(), nullptr));
  std::wstring folder(32768, L'\0');
  folder.resize(GetFullPathNameW(Wide(arguments[2]).c_str(), 32768, folder.data(), nullptr));
  CreateDirectoryW(folder.c_str(), nullptr);
  // The input is copied into the folder, where the network file goes too.
  const std::wstring copy = folder + L"\\" + input.substr(input.find_last_of(L"\\/") + 1);
  if (!CopyFileW(input.c_str(), copy.c_str(), FALSE)) return 1;
  input = copy;

  ProgramWindows program;
  if (!program.Created()) return 1;
  HWND main = program.main_view.Handle();
  program.ShowMainWindow();
  // The file dialog answers with the input; messages are recorded, not shown.
  DialogRecorder::Start();
  DialogRecorder::QueueFileAnswer(Utf8(input));
  program.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
  // The sample is separated by semicolons and has a header line.
  program.main_view.Select(Control::SeparatorList, 2);
  program.main_logic.Handle(&MainWindowLogic::OnSeparatorChanged);
  program.main_view.SetText(Control::SkipLinesBox, "1");
  // The hours as the ties' values, as the user guide's example has them.
  program.main_view.Select(Control::ValueColumnList, 4);
  program.main_logic.Handle(&MainWindowLogic::OnCreatePressed);
  program.main_logic.Handle(&MainWindowLogic::OnInfoPressed);
  // Wait until everything has been painted.
  // The Info window would hide the others: the windows are laid side by side.
  // The Info window goes below the Report window, and on the screen whole:
  // a window partly off the screen saves as an empty picture.
  RECT main_frame{};
  GetWindowRect(main, &main_frame);
  RECT report_frame{};
  GetWindowRect(program.report_view.Handle(), &report_frame);
  RECT info_frame{};
  GetWindowRect(program.info_view.Handle(), &info_frame);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const LONG info_top = std::min(std::max(main_frame.bottom, report_frame.bottom) + 20,
                                 work.bottom - (info_frame.bottom - info_frame.top));
  SetWindowPos(program.info_view.Handle(), HWND_TOP, main_frame.left, info_top, 0, 0, SWP_NOSIZE);
  for (int round = 0; round < 150; ++round) {
    Pump();
    Sleep(10);
  }
  int status = 0;
  const std::pair<HWND, const wchar_t*> windows[] = {
      {main, L"main-window.bmp"},
      {program.info_view.Handle(), L"info-window.bmp"},
      {program.report_view.Handle(), L"report-window.bmp"}};
  for (const auto& [window, name] : windows) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (int round = 0; round < 30; ++round) {
      Pump();
      Sleep(10);
    }
    if (!SaveBitmap(window, folder + L"\\" + name)) status = 1;
  }
  if (!SaveBitmap(GetDesktopWindow(), folder + L"\\screen.bmp")) status = 1;
  if (arguments.size() >= 4) {
    // The main window once more, with a spreadsheet's CSV file picked in
    // the spreadsheet CSV reading.
    std::wstring csv(32768, L'\0');
    csv.resize(GetFullPathNameW(Wide(arguments[3]).c_str(), 32768, csv.data(), nullptr));
    const std::wstring csv_copy = folder + L"\\" + csv.substr(csv.find_last_of(L"\\/") + 1);
    if (!CopyFileW(csv.c_str(), csv_copy.c_str(), FALSE)) return 1;
    program.main_view.Select(Control::ReadAsList, 1);
    program.main_logic.Handle(&MainWindowLogic::OnReadAsChanged);
    DialogRecorder::QueueFileAnswer(Utf8(csv_copy));
    program.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
    program.main_view.SetText(Control::SkipLinesBox, "0");
    program.main_view.Select(Control::ValueColumnList, 4);
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (int round = 0; round < 50; ++round) {
      Pump();
      Sleep(10);
    }
    if (!SaveBitmap(main, folder + L"\\main-window-csv.bmp")) status = 1;
  }
  if (arguments.size() == 6) {
    // A UTF-16 export picked in the text reading: the window chooses the
    // spreadsheet CSV reading, and the Report says why.
    const std::wstring utf16 = CopyInto(folder, arguments[4]);
    const std::wstring open_quote = CopyInto(folder, arguments[5]);
    if (utf16.empty() || open_quote.empty()) return 1;
    program.main_view.Select(Control::ReadAsList, 0);
    program.main_logic.Handle(&MainWindowLogic::OnReadAsChanged);
    program.main_view.Select(Control::SeparatorList, 0);
    program.main_logic.Handle(&MainWindowLogic::OnSeparatorChanged);
    DialogRecorder::QueueFileAnswer(Utf8(utf16));
    program.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
    program.main_view.SetText(Control::SkipLinesBox, "1");
    for (HWND window : {main, program.report_view.Handle()}) {
      SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      PumpFor(50);
      if (!SaveBitmap(window, folder + (window == main ? L"\\main-window-utf16.bmp"
                                                       : L"\\report-window-utf16.bmp"))) {
        status = 1;
      }
    }
    // A run that a quote left open stops: the Report gives the reason.
    DialogRecorder::QueueFileAnswer(Utf8(open_quote));
    program.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
    program.main_view.Select(Control::SeparatorList, 2);
    program.main_logic.Handle(&MainWindowLogic::OnSeparatorChanged);
    program.main_view.SetText(Control::SkipLinesBox, "1");
    program.main_logic.Handle(&MainWindowLogic::OnCreatePressed);
    SetWindowPos(program.report_view.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpFor(50);
    if (!SaveBitmap(program.report_view.Handle(), folder + L"\\report-window-open-quote.bmp")) {
      status = 1;
    }
  }
  for (const std::string& message : DialogRecorder::TakeMessages()) {
    std::cout << "message: " << message << '\n';
  }
  return status;
}
