#pragma once
// Refuses the user's input to the program's windows for as long as it lives: keys, shortcuts,
// clicks, the wheel, context menus and drops are taken away before any widget sees them, and a
// window is not closed by the user meanwhile. One window may stay open to the user: a task's
// own progress dialog. When the hold ends it first takes away the input that is still waiting,
// so nothing typed or clicked during a long task acts on the window afterwards: the window then
// takes input as usual.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vorlex::ui {

class InputHold final : public QObject {
 public:
  InputHold();
  ~InputHold() override;
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

  // Lets the user reach `window` and everything in it (a progress dialog and its Cancel button).
  void LetThrough(QWidget* window) { passage_ = window; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool PassesTo(QObject* target) const;

  QPointer<QWidget> passage_;
};

}  // namespace vorlex::ui
