#include "ui/qt/info_window.h"

#include <QMouseEvent>
#include <QScreen>

#include "ui/form2.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/window_scale.h"
#include "ui_info_window.h"

namespace rowlink::ui::qt {

InfoWindow::InfoWindow(QWidget* parent) : QWidget(parent, Qt::Window), ui_(new Ui::TForm2) {
  ui_->setupUi(this);
  ScaleToScreen(this, 96, 11);

  auto arial = [](int pixels) {
    QFont font;
    font.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(ScaledPixels(96, pixels));
    return font;
  };
  const QColor black(0, 0, 0);
  for (QLabel* label : {ui_->Label1, ui_->Label2}) {
    label->setFont(arial(label == ui_->Label1 ? 29 : 11));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, black);
    label->setPalette(palette);
    label->adjustSize();
  }
  QFont link = ui_->Label3->font();
  link.setUnderline(true);
  ui_->Label3->setFont(link);
  QPalette link_palette = ui_->Label3->palette();
  link_palette.setColor(QPalette::WindowText, QColor(0, 102, 0));
  ui_->Label3->setPalette(link_palette);
  ui_->Label3->installEventFilter(this);

  // The description sits on the window's own background, without a frame.
  QPalette memo = ui_->Memo2->palette();
  memo.setColor(QPalette::Base, memo.color(QPalette::Window));
  memo.setColor(QPalette::Text, black);
  ui_->Memo2->setPalette(memo);
}

InfoWindow::~InfoWindow() = default;

void InfoWindow::Connect(TForm2* logic, const std::string& address) {
  logic_ = logic;
  address_ = address;
  // A long address (a program deep in folders) is shortened in the middle
  // to the window's width; a click still opens all of it.
  const QString whole = QString::fromStdString(address);
  const int room = width() - ui_->Label3->x() - ui_->Label1->x();
  ui_->Label3->setText(ui_->Label3->fontMetrics().elidedText(whole, Qt::ElideMiddle, room));
  ui_->Label3->setToolTip(whole);
  ui_->Label3->adjustSize();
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

void InfoWindow::OpenAddress(const std::string& address) {
  Dialogs::OpenAddress(QString::fromStdString(address));
}

bool InfoWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->Label3 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && logic_ != nullptr) {
    logic_->Label3Click(address_);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace rowlink::ui::qt
