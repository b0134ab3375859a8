#include "ui/qt/ignore_spin_box.h"

#include <QLineEdit>
#include <QLocale>

#include "engine/whole_number.h"
#include "ui/qt/form_builder.h"
#include "ui/window_text.h"

namespace rowlink::ui::qt {
namespace {

int ReadWholeNumber(const QString& text) {
  return ParseWholeNumber(text.toStdString()).value_or(0);
}

}  // namespace

IgnoreSpinBox::IgnoreSpinBox(QWidget* parent) : QSpinBox(parent) { setSingleStep(1); }

QString IgnoreSpinBox::TypedText() const { return lineEdit()->text(); }

void IgnoreSpinBox::SetTypedText(const QString& text) {
  lineEdit()->setText(text);
  interpretText();
}

QValidator::State IgnoreSpinBox::validate(QString& text, int&) const {
  // Any such text is taken as it stands; focus loss brings it into range.
  return IsIgnoreBoxText(ToUtf8(text), ToUtf8(locale().decimalPoint())) ? QValidator::Acceptable
                                                                        : QValidator::Invalid;
}

int IgnoreSpinBox::valueFromText(const QString& text) const {
  return std::clamp(ReadWholeNumber(text), minimum(), maximum());
}

QString IgnoreSpinBox::textFromValue(int value) const {
  // A text the user typed that reads as this value stays as it was typed,
  // so that a lone "-" stays in the box.
  const QString typed = lineEdit()->text();
  if (!typed.isEmpty() && ReadWholeNumber(typed) == value) return typed;
  return QString::number(value);
}

void IgnoreSpinBox::fixup(QString& text) const {
  text = QString::number(std::clamp(ReadWholeNumber(text), minimum(), maximum()));
}

void IgnoreSpinBox::focusOutEvent(QFocusEvent* event) {
  emit focusLost();
  QSpinBox::focusOutEvent(event);
}

}  // namespace rowlink::ui::qt
