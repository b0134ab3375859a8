/*
 * Builds the Info window from its generated form and gives it the look the design asks for: bold
 * Arial-like title and version in black, an underlined dark-green link, and a description on the
 * window's own background. The link's text is the address from UserGuideAddress. A left click on
 * the link goes through eventFilter to Label3Click, which hands that text to Dialogs::OpenAddress.
 * ShowInfo centres the window only on its first call, which shown_before_ remembers.
 */
#include "ui/info_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

#include "ui/dialogs.h"
#include "ui/window_scale.h"
#include "ui_info_window.h"

namespace rowlink::ui {

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window), ui_(new Ui::TForm2) {
  ui_->setupUi(this);
  // The address is set before the scaling and adjustSize below, so the link's size fits the real
  // text.
  ui_->Label3->setText(UserGuideAddress());
  ScaleToScreen(this, 96, 11);

  auto arial = [this](int pixels) {
    QFont font;
    // The other families are fallbacks where Arial is missing; the size is the design's pixels
    // scaled from 96 pixels per inch.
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
  ui_->Label3->adjustSize();
  ui_->Label3->installEventFilter(this);

  // The description sits on the window's own background, without a frame.
  QPalette memo = ui_->Memo2->palette();
  memo.setColor(QPalette::Base, memo.color(QPalette::Window));
  memo.setColor(QPalette::Text, black);
  ui_->Memo2->setPalette(memo);
}

TForm2::~TForm2() = default;

void TForm2::ShowInfo() {
  if (!shown_before_) {
    shown_before_ = true;
    // With a screen area centred on (960, 540) and a 300 by 120 frame, the window's corner goes to
    // (810, 480).
    if (const QScreen* screen = this->screen()) {
      const QRect area = screen->availableGeometry();
      move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
  }
  show();
  raise();
  activateWindow();
}

void TForm2::Label3Click(QWidget* sender) {
  // A sender that is not a QLabel opens nothing.
  if (auto* label = qobject_cast<QLabel*>(sender)) Dialogs::OpenAddress(label->text());
}

QString TForm2::UserGuideAddress() {
  const QString configured = QStringLiteral(ROWLINK_USER_GUIDE_ADDRESS);
  if (!configured.isEmpty()) return configured;
  return QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath())
                                 .absoluteFilePath(QStringLiteral("user-guide.html")))
      .toString();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->Label3 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Label3Click(ui_->Label3);
    // The release is consumed here; other buttons and other events go on to QWidget's own
    // handling.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace rowlink::ui
