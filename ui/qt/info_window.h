// The Info window in Qt Widgets: the program's name, its version, a short
// description and the link to the user guide.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "ui/views.h"

namespace Ui {
class TForm2;
}

namespace rowlink::ui {
class TForm2;
}

namespace rowlink::ui::qt {

class InfoWindow : public QWidget, public InfoWindowView {
  Q_OBJECT

 public:
  explicit InfoWindow(QWidget* parent = nullptr);
  ~InfoWindow() override;

  // Shows `address` in the link and routes its clicks to `logic`, which
  // must outlive the window.
  void Connect(TForm2* logic, const std::string& address);

  void Show(bool centred) override;
  void OpenAddress(const std::string& address) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TForm2> ui_;
  TForm2* logic_ = nullptr;
  std::string address_;
};

}  // namespace rowlink::ui::qt
