// The Report window in Qt Widgets: one read-only log box.
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

#include "ui/views.h"

namespace Ui {
class TForm3;
}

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

  // The log's lines, first first.
  QStringList Lines() const;

 private:
  std::unique_ptr<Ui::TForm3> ui_;
  int lines_ = 0;
};

}  // namespace rowlink::ui::qt
