// The program's three windows in Qt Widgets, each view joined to its logic,
// created in this order: the main window, the Info window, the
// Report window (the last two hidden), each in its state at start.
#pragma once

#include "engine/system/program_name.h"
#include "ui/info_window_logic.h"
#include "ui/main_window_logic.h"
#include "ui/qt/info_window.h"
#include "ui/qt/main_window.h"
#include "ui/qt/report_window.h"
#include "ui/report_window_logic.h"

namespace rowlink::ui::qt {

// Texts as Linux keeps them: paths in the locale's encoding (UTF-8 as a
// rule), and Windows-1252 for 8-bit files.
class QtTextSystem : public TextSystem {
 public:
  std::string FromCodePage(std::string_view bytes) const override;
  std::string ToCodePage(std::string_view text) const override;
  std::string PathBytes(const std::string& text) const override;
  std::string_view FolderSeparators() const override { return "/"; }
};

// The logic's objects come after the views they hold, so that they go
// first; before anything goes, the views stop routing events, so that no
// event of their going reaches a handler.
struct ProgramWindows {
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // Shows the main window where the program opens it: in the middle of its
  // screen's work area, with room below for the Report window
  // (ReportWindowLogic::MainWindowStart).
  void ShowMainWindow();

  QtTextSystem text;
  MainWindow main_view;
  InfoWindow info_view;
  ReportWindow report_view;
  InfoWindowLogic info_logic{
      info_view, InfoWindowLogic::UserGuideAddressFor(kUserGuideAddress, ProgramFolder(),
                                                      kInstalledGuideFolder)};
  ReportWindowLogic report_logic{report_view};
  MainWindowLogic main_logic{main_view, text, info_logic, report_logic};

  // The build's setting for the link, or empty.
  static const char* const kUserGuideAddress;
  // Where an installed copy keeps the user guide, from the program's folder.
  static const char* const kInstalledGuideFolder;
};

}  // namespace rowlink::ui::qt
