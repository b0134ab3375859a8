#include "ui/qt/info_window.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>

#include "ui/info_window_logic.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/form_builder.h"

namespace rowlink::ui::qt {

InfoWindow::InfoWindow(QWidget* parent) : CompanionWindow(parent) {
  DesignWindow(this, kInfoForm);
  for (const ControlDesign<InfoControl>& design : kInfoControls) {
    parts_[static_cast<size_t>(design.Control)] = MakeControl(this, kInfoForm, design);
  }
  const QColor black(0, 0, 0);
  for (InfoControl label : {InfoControl::Title, InfoControl::Version}) {
    QPalette palette = Part(label)->palette();
    palette.setColor(QPalette::WindowText, black);
    Part(label)->setPalette(palette);
  }
  QLabel* link = Link();
  QFont underlined = link->font();
  underlined.setUnderline(true);
  link->setFont(underlined);
  QPalette link_palette = link->palette();
  link_palette.setColor(QPalette::WindowText,
                        QColor(kLinkColour.Red, kLinkColour.Green, kLinkColour.Blue));
  link->setPalette(link_palette);
  link->installEventFilter(this);
  FitLabelsToText(this);

  // The description sits on the window's own background, without a frame.
  QWidget* description = Part(InfoControl::Description);
  QPalette memo = description->palette();
  memo.setColor(QPalette::Base, memo.color(QPalette::Window));
  memo.setColor(QPalette::Text, black);
  description->setPalette(memo);
}

InfoWindow::~InfoWindow() { logic_ = nullptr; }

QLabel* InfoWindow::Link() const { return qobject_cast<QLabel*>(Part(InfoControl::GuideLink)); }

void InfoWindow::Connect(InfoWindowLogic* logic, const std::string& address) {
  logic_ = logic;
  address_ = address;
  // A long address (a program deep in folders) is shortened in the middle
  // to the window's width; a click still opens all of it.
  QLabel* link = Link();
  const QString whole = QString::fromStdString(address);
  const int room = width() - link->x() - Part(InfoControl::Title)->x();
  link->setText(link->fontMetrics().elidedText(whole, Qt::ElideMiddle, room));
  link->setToolTip(whole);
  link->adjustSize();
}

void InfoWindow::Show(bool centred) {
  if (centred) {
    if (const QScreen* screen = this->screen()) {
      const QRect area = screen->availableGeometry();
      move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
  }
  show();
  raise();
  activateWindow();
}

void InfoWindow::OpenAddress(const std::string& address) { Dialogs::OpenAddress(address); }

bool InfoWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Link() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && logic_ != nullptr) {
    logic_->OnGuideLinkClicked(address_);
    return true;
  }
  return CompanionWindow::eventFilter(watched, event);
}

}  // namespace rowlink::ui::qt
