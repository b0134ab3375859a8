#include "ui/qt/form_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QWidget>
#include <limits>

#include "ui/qt/ignore_spin_box.h"
#include "ui/qt/window_scale.h"

namespace rowlink::ui::qt {
namespace {

// Liberation Sans has the widths of Arial, close to those of the classic
// dialog font the places were laid out for; DejaVu Sans is too wide.
const QStringList kDialogFamilies = {"Liberation Sans", "Arial", "DejaVu Sans"};

QWidget* MakeOfKind(QWidget* window, ControlKind kind, const QString& caption, int lowest,
                    int highest) {
  switch (kind) {
    case ControlKind::PushButton: {
      auto* button = new QPushButton(caption, window);
      // Return presses the button that has the focus, as in any dialog.
      button->setAutoDefault(true);
      return button;
    }
    case ControlKind::Edit:
      return new QLineEdit(window);
    case ControlKind::ReadOnlyEdit: {
      auto* edit = new QLineEdit(window);
      edit->setReadOnly(true);
      // It shows the whole text, however long.
      edit->setMaxLength(std::numeric_limits<int>::max());
      return edit;
    }
    case ControlKind::List: {
      auto* list = new QComboBox(window);
      list->setEditable(true);
      list->setInsertPolicy(QComboBox::NoInsert);
      return list;
    }
    case ControlKind::ChoiceList:
      return new QComboBox(window);  // not editable: its entries are the choices
    case ControlKind::NumberBox: {
      auto* box = new IgnoreSpinBox(window);
      box->setRange(lowest, highest);
      return box;
    }
    case ControlKind::RadioButton:
      return new QRadioButton(caption, window);
    case ControlKind::CheckBox:
      return new QCheckBox(caption, window);
    case ControlKind::Label:
      return new QLabel(caption, window);
    case ControlKind::Frame:
      return new QGroupBox(window);
    case ControlKind::StatusBar: {
      auto* bar = new QStatusBar(window);
      bar->setSizeGripEnabled(false);
      return bar;
    }
    case ControlKind::ProgressBar: {
      auto* bar = new QProgressBar(window);
      bar->setRange(lowest, highest);
      bar->setTextVisible(false);
      return bar;
    }
    case ControlKind::Text: {
      auto* text = new QPlainTextEdit(window);
      text->setFrameShape(QFrame::NoFrame);
      text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      text->setPlainText(caption);
      return text;
    }
    case ControlKind::Link: {
      auto* link = new QLabel(caption, window);
      link->setCursor(Qt::PointingHandCursor);
      return link;
    }
    case ControlKind::Log: {
      auto* log = new QPlainTextEdit(window);
      log->setReadOnly(true);
      log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      return log;
    }
  }
  return new QWidget(window);
}

}  // namespace

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void DesignWindow(QWidget* window, const FormDesign& form) {
  window->setObjectName(FromUtf8(form.Name));
  window->setWindowTitle(FromUtf8(form.Caption));
  QFont font = window->font();
  font.setFamilies(kDialogFamilies);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(ScaledPixels(form.DesignDpi, form.FontPixels));
  window->setFont(font);
  window->setFixedSize(ScaledPixels(form.DesignDpi, form.ClientWidth),
                       ScaledPixels(form.DesignDpi, form.ClientHeight));
}

QWidget* MakeControl(QWidget* window, const FormDesign& form, ControlKind kind,
                     std::string_view name, std::string_view caption, const DesignPlace& place,
                     int lowest, int highest, const DesignFont& font) {
  QWidget* control = MakeOfKind(window, kind, FromUtf8(caption), lowest, highest);
  control->setObjectName(FromUtf8(name));
  auto scaled = [&](int pixels) { return ScaledPixels(form.DesignDpi, pixels); };
  control->setGeometry(scaled(place.Left), scaled(place.Top), scaled(place.Width),
                       scaled(place.Height));
  if (!font.Face.empty()) {
    QFont own = window->font();
    QStringList families = kDialogFamilies;
    families.removeAll(FromUtf8(font.Face));
    families.prepend(FromUtf8(font.Face));
    own.setFamilies(families);
    own.setBold(font.Bold);
    own.setPixelSize(scaled(font.Pixels));
    control->setFont(own);
  }
  return control;
}

void FitLabelsToText(QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    label->adjustSize();
  }
}

}  // namespace rowlink::ui::qt
