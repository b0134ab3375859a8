// The "lines to ignore" spin box: arrows step from 0 to 10, while typing
// takes digits, signs and the decimal separator. Its value is its text read
// as a whole number (0 when the text is none), and when the box loses the
// focus a value outside 0 to 10 becomes the nearer bound.
#pragma once

#include <QSpinBox>

namespace rowlink::ui {

class IgnoreSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  explicit IgnoreSpinBox(QWidget* parent = nullptr);

  // The value as a run takes it: the text read as a whole number, or 0.
  int TypedValue() const;

  // Does what losing the focus does: a value outside 0 to 10 becomes the
  // nearer bound.
  void ClampToRange();

 protected:
  QValidator::State validate(QString& text, int& position) const override;
  int valueFromText(const QString& text) const override;
  QString textFromValue(int value) const override;
  void fixup(QString& text) const override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace rowlink::ui
