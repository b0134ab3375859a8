// The program's three windows on the Win32 API, each view joined to its
// logic, created in this order: the main window, the Info window,
// the Report window (the last two hidden), each in its state at start.
#pragma once

#include <string>

#include "engine/system/program_name.h"
#include "ui/info_window_logic.h"
#include "ui/main_window_logic.h"
#include "ui/report_window_logic.h"
#include "ui/win32/info_window.h"
#include "ui/win32/main_window.h"
#include "ui/win32/report_window.h"

namespace rowlink::ui::win32 {

// Texts as Windows keeps them: 8-bit files in the system's ANSI code page;
// paths stay UTF-8, which the file layer takes.
class Win32TextSystem : public TextSystem {
 public:
  std::string FromCodePage(std::string_view bytes) const override;
  std::string ToCodePage(std::string_view text) const override;
  std::string PathBytes(const std::string& text) const override { return text; }
  std::string_view FolderSeparators() const override { return "\\/:"; }
};

// The logic's objects come after the views they hold, so that they go
// first; before anything goes, the views stop routing events, so that no
// message of their going (a focus lost, a window destroyed) reaches a
// handler.
struct ProgramWindows {
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // Whether the windows could be made (a desktop is there).
  bool Created() const;

  // Shows the main window where the program opens it, in front: in the
  // middle of its monitor's work area, with room below for the Report
  // window (ReportWindowLogic::MainWindowStart).
  void ShowMainWindow();

  Win32TextSystem text;
  MainWindow main_view;
  InfoWindow info_view;
  ReportWindow report_view;
  InfoWindowLogic info_logic{
      info_view, InfoWindowLogic::UserGuideAddressFor(kUserGuideAddress, ProgramFolder())};
  ReportWindowLogic report_logic{report_view};
  MainWindowLogic main_logic{main_view, text, info_logic, report_logic};

  // The build's setting for the link, or empty.
  static const char* const kUserGuideAddress;
};

}  // namespace rowlink::ui::win32
