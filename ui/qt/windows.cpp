#include "ui/qt/windows.h"

#include <QFile>
#include <QStyle>

#include "ui/window_text.h"

namespace rowlink::ui::qt {

const char* const ProgramWindows::kUserGuideAddress = ROWLINK_USER_GUIDE_ADDRESS;
const char* const ProgramWindows::kInstalledGuideFolder = ROWLINK_INSTALLED_GUIDE_FOLDER;

std::string QtTextSystem::FromCodePage(std::string_view bytes) const {
  return FromWindows1252(bytes);
}

std::string QtTextSystem::ToCodePage(std::string_view text) const { return ToWindows1252(text); }

std::string QtTextSystem::PathBytes(const std::string& text) const {
  const QByteArray bytes = QFile::encodeName(QString::fromStdString(text));
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

ProgramWindows::ProgramWindows() {
  main_view.SetCompanions(&info_view, &report_view);
  info_view.SetMainWindow(&main_view);
  report_view.SetMainWindow(&main_view);
  main_logic.OnWindowCreated();
  report_logic.OnWindowCreated();
  // The controls' events reach the handlers only from the states at start on.
  main_view.Connect(&main_logic);
  info_view.Connect(&info_logic, info_logic.UserGuideAddress());
}

namespace {

// The frame of `window` (title bar and borders included). A window that was
// never shown has none yet: the window manager adds it when the window
// first shows, and until then it is estimated as a title bar and borders
// of the style's sizes.
ScreenRect FrameOrEstimate(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  if (frame != window.geometry()) return ScreenRect{frame.x(), frame.y(), frame.width(), frame.height()};
  const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  return ScreenRect{frame.x(), frame.y(), frame.width() + 2 * border,
                    frame.height() + title + 2 * border};
}

}  // namespace

void ProgramWindows::ShowMainWindow() {
  const ScreenRect start = ReportWindowLogic::MainWindowStart(
      FrameOrEstimate(main_view), FrameOrEstimate(report_view), main_view.WorkArea());
  main_view.move(start.Left, start.Top);
  main_view.show();
}

ProgramWindows::~ProgramWindows() {
  main_view.Connect(nullptr);
  info_view.Connect(nullptr, info_logic.UserGuideAddress());
}

}  // namespace rowlink::ui::qt
