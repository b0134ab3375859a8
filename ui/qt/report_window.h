// The Report window in Qt Widgets: the log of its description
// (ui/report_form.h). A companion window (companion_window.h): Esc closes
// it, and closing it gives the main window the activation.
#pragma once

#include <QStringList>

#include "ui/qt/companion_window.h"
#include "ui/views.h"

class QPlainTextEdit;

namespace rowlink::ui::qt {

class ReportWindow : public CompanionWindow, public ReportWindowView {
  Q_OBJECT

 public:
  explicit ReportWindow(QWidget* parent = nullptr);
  ~ReportWindow() override;

  void AppendLine(std::string_view line) override;
  void Show() override;
  ScreenRect Frame() const override;
  void MoveFrameTo(int left, int top) override;
  void SetClientHeight(int pixels) override;
  int ScreenPixels(int design_pixels) const override;

  // The log's lines, first first.
  QStringList Lines() const;
  QPlainTextEdit* Log() const { return log_; }

 private:
  QPlainTextEdit* log_ = nullptr;
  int lines_ = 0;
};

}  // namespace rowlink::ui::qt
