// The Report window: the log of everything the runs and the file choices
// report, one line each. It only grows; nothing clears it.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TForm3;
}

namespace rowlink::ui {

class TForm3 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);
  ~TForm3() override;

  // Appends `line` unchanged as the log's new last line and scrolls to it.
  // Never shows, moves, raises or focuses the window.
  void AppendReport(const QString& line);

  // The log's lines, first first.
  QStringList Lines() const;

 private:
  std::unique_ptr<Ui::TForm3> ui_;
  int lines_ = 0;
};

}  // namespace rowlink::ui
