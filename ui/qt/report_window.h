// The Report window in Qt Widgets: the log of its description
// (ui/report_form.h).
#pragma once

#include <QStringList>
#include <QWidget>

#include "ui/views.h"

class QPlainTextEdit;

namespace rowlink::ui::qt {

class ReportWindow : public QWidget, public ReportWindowView {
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
  // The main window, which becomes active when this one closes.
  void SetMainWindow(QWidget* main) { main_ = main; }

 protected:
  // Esc closes (hides) the window, as its close button does.
  void keyPressEvent(QKeyEvent* event) override;
  // Closed while active, it hands the activation to the main window, whose
  // focused control has the focus again (as a window manager would).
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QPlainTextEdit* log_ = nullptr;
  int lines_ = 0;
  QWidget* main_ = nullptr;
  bool closed_while_active_ = false;
};

}  // namespace rowlink::ui::qt
