// The "lines to ignore" spin box: arrows step within its range (as the main
// window's description gives it), while typing takes what IsIgnoreBoxText
// (ui/window_text.h) allows. Its text is what the window logic reads (as a
// whole number, 0 when it is none); the logic also brings it into range
// when the box loses the focus (focusLost).
#pragma once

#include <QSpinBox>

namespace rowlink::ui::qt {

class IgnoreSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  explicit IgnoreSpinBox(QWidget* parent = nullptr);

  // The text as typed.
  QString TypedText() const;
  // Replaces the text, as typing it would.
  void SetTypedText(const QString& text);

 signals:
  void focusLost();

 protected:
  QValidator::State validate(QString& text, int& position) const override;
  int valueFromText(const QString& text) const override;
  QString textFromValue(int value) const override;
  void fixup(QString& text) const override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace rowlink::ui::qt
