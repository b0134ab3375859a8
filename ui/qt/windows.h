// The program's three windows in Qt Widgets, each view joined to its logic,
// created in the designed order: the main window, the Info window, the
// Report window (the last two hidden), each in its state at start.
#pragma once

#include "engine/system/program_name.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/qt/info_window.h"
#include "ui/qt/main_window.h"
#include "ui/qt/report_window.h"

namespace rowlink::ui::qt {

// Texts as Linux keeps them: paths in the locale's encoding (UTF-8 as a
// rule), and Windows-1252 for 8-bit files.
class QtTextSystem : public TextSystem {
 public:
  std::string FromCodePage(std::string_view bytes) const override;
  std::string ToCodePage(std::string_view text) const override;
  std::string PathBytes(const std::string& text) const override;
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
  // (TForm3::MainWindowStart).
  void ShowMainWindow();

  QtTextSystem text;
  MainWindow form1_view;
  InfoWindow form2_view;
  ReportWindow form3_view;
  TForm2 form2{form2_view, TForm2::UserGuideAddressFor(kUserGuideAddress, ProgramFolder(),
                                                       kInstalledGuideFolder)};
  TForm3 form3{form3_view};
  TForm1 form1{form1_view, text, form2, form3};

  // The build's setting for the link, or empty.
  static const char* const kUserGuideAddress;
  // Where an installed copy keeps the user guide, from the program's folder.
  static const char* const kInstalledGuideFolder;
};

}  // namespace rowlink::ui::qt
