// How the windows stay painted, but deaf to the user, while a run works on
// the user-interface thread.
#pragma once

#include <QObject>
#include <initializer_list>
#include <vector>

class QWidget;

namespace rowlink::ui::qt {

// While the object lives the program's own windows (`blocked`) take no
// input; the run's message boxes take theirs as usual. Input that arrived
// meanwhile is dropped when it goes.
class RunGuard : private QObject {
 public:
  explicit RunGuard(std::initializer_list<const QWidget*> blocked);
  ~RunGuard() override;

  // Lets the windows repaint (a large file must not leave them blank)
  // without taking the user's input.
  static void Paint();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Whether `receiver` is one of the blocked windows, a control in one, or
  // the native window behind one.
  bool IsBlocked(const QObject* receiver) const;

  std::vector<const QWidget*> blocked_;
};

}  // namespace rowlink::ui::qt
