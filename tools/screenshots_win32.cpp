// rowlink-screenshots: opens Rowlink's windows as a user would see them,
// picks a copy of an input file, runs it, and saves a picture of each window as a
// 24-bit BMP file, so that anyone can look at the windows without clicking
// through.
//   rowlink-screenshots INPUT FOLDER [CSV_INPUT]
// With CSV_INPUT, a spreadsheet's CSV file, the main window is then shown
// once more with it picked in the spreadsheet CSV reading (main-window-csv.bmp).
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "shell/windows_arguments.h"
#include "ui/dialog_recorder.h"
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

}  // namespace

int main() {
  const std::vector<std::string> arguments = rowlink::ProcessArguments();
  if (arguments.size() != 3 && arguments.size() != 4) {
    std::cerr << "Usage: rowlink-screenshots INPUT FOLDER [CSV_INPUT]\n";
    return 1;
  }
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS;
  InitCommonControlsEx(&controls);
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
  HWND main = program.form1_view.Handle();
  program.ShowMainWindow();
  // The file dialog answers with the input; messages are recorded, not shown.
  DialogRecorder::Start();
  DialogRecorder::QueueFileAnswer(Utf8(input));
  program.form1.Handle(&TForm1::Button2Click);
  // The sample is separated by semicolons and has a header line.
  program.form1_view.Select(Control::Seperator, 2);
  program.form1.Handle(&TForm1::SeperatorChange);
  program.form1_view.SetText(Control::Ignore, "1");
  // The hours as the ties' values, as the user guide's example has them.
  program.form1_view.Select(Control::ComboBox3, 4);
  program.form1.Handle(&TForm1::Button1Click);
  program.form1.Handle(&TForm1::Button5Click);
  // Wait until everything has been painted.
  // The Info window would hide the others: the windows are laid side by side.
  // The Info window goes below the Report window, and on the screen whole:
  // a window partly off the screen saves as an empty picture.
  RECT main_frame{};
  GetWindowRect(main, &main_frame);
  RECT report_frame{};
  GetWindowRect(program.form3_view.Handle(), &report_frame);
  RECT info_frame{};
  GetWindowRect(program.form2_view.Handle(), &info_frame);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const LONG info_top = std::min(std::max(main_frame.bottom, report_frame.bottom) + 20,
                                 work.bottom - (info_frame.bottom - info_frame.top));
  SetWindowPos(program.form2_view.Handle(), HWND_TOP, main_frame.left, info_top, 0, 0,
               SWP_NOSIZE);
  for (int round = 0; round < 150; ++round) {
    Pump();
    Sleep(10);
  }
  int status = 0;
  const std::pair<HWND, const wchar_t*> windows[] = {
      {main, L"main-window.bmp"},
      {program.form2_view.Handle(), L"info-window.bmp"},
      {program.form3_view.Handle(), L"report-window.bmp"}};
  for (const auto& [window, name] : windows) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (int round = 0; round < 30; ++round) {
      Pump();
      Sleep(10);
    }
    if (!SaveBitmap(window, folder + L"\\" + name)) status = 1;
  }
  if (!SaveBitmap(GetDesktopWindow(), folder + L"\\screen.bmp")) status = 1;
  if (arguments.size() == 4) {
    // The main window once more, with a spreadsheet's CSV file picked in
    // the spreadsheet CSV reading.
    std::wstring csv(32768, L'\0');
    csv.resize(GetFullPathNameW(Wide(arguments[3]).c_str(), 32768, csv.data(), nullptr));
    const std::wstring csv_copy = folder + L"\\" + csv.substr(csv.find_last_of(L"\\/") + 1);
    if (!CopyFileW(csv.c_str(), csv_copy.c_str(), FALSE)) return 1;
    program.form1_view.Select(Control::ReadAs, 1);
    program.form1.Handle(&TForm1::ReadAsChange);
    DialogRecorder::QueueFileAnswer(Utf8(csv_copy));
    program.form1.Handle(&TForm1::Button2Click);
    program.form1_view.SetText(Control::Ignore, "0");
    program.form1_view.Select(Control::ComboBox3, 4);
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (int round = 0; round < 50; ++round) {
      Pump();
      Sleep(10);
    }
    if (!SaveBitmap(main, folder + L"\\main-window-csv.bmp")) status = 1;
  }
  for (const std::string& message : DialogRecorder::TakeMessages()) {
    std::cout << "message: " << message << '\n';
  }
  return status;
}
