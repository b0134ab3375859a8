// The Info window in Qt Widgets: the controls of its description
// (ui/info_form.h): the program's name, its version, a short description
// and the link to the user guide. A companion window (companion_window.h):
// Esc closes it, and closing it gives the main window the activation.
#pragma once

#include <array>
#include <string>

#include "ui/info_form.h"
#include "ui/qt/companion_window.h"
#include "ui/views.h"

class QLabel;

namespace rowlink::ui {
class InfoWindowLogic;
}

namespace rowlink::ui::qt {

class InfoWindow : public CompanionWindow, public InfoWindowView {
  Q_OBJECT

 public:
  explicit InfoWindow(QWidget* parent = nullptr);
  // Routes no click from its start on.
  ~InfoWindow() override;

  // Shows `address` in the link and routes its clicks to `logic` from now
  // on, or to nothing; `logic` must outlive the routing.
  void Connect(InfoWindowLogic* logic, const std::string& address);
  // The control of the window's description that `control` names.
  QWidget* Part(InfoControl control) const { return parts_[static_cast<size_t>(control)]; }

  void Show(bool centred) override;
  void OpenAddress(const std::string& address) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* Link() const;

  std::array<QWidget*, std::size(kInfoControls)> parts_{};
  InfoWindowLogic* logic_ = nullptr;
  std::string address_;
};

}  // namespace rowlink::ui::qt
