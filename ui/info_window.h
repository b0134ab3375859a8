// The Info window: the program's name, version, a short description and the
// link to the user guide.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TForm2;
}

namespace rowlink::ui {

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);
  ~TForm2() override;

  // Shows the window, not modal, and brings it to the front; the first time
  // in the middle of the screen, later where the user left it.
  void ShowInfo();

  // Opens the user guide: hands the link's caption to the desktop. A
  // failure stays silent.
  void Label3Click(QWidget* sender);

  // Where a click on the link leads: the build's setting, or the user guide
  // that ships beside the program.
  static QString UserGuideAddress();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TForm2> ui_;
  bool shown_before_ = false;
};

}  // namespace rowlink::ui
