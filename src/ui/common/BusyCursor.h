#pragma once
// Shows the busy cursor over the whole program for as long as it lives and refuses the user's
// input meanwhile (InputHold): an Open, a sort or an export that takes longer than a moment
// shows a sign of life, and keys and clicks made during it neither act on the window while it
// runs nor afterwards.

#include <QWidget>

#include "common/InputHold.h"

namespace vorlex::ui {

class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

  // Lets the user reach `window` (the task's progress dialog, once it shows) and turns the wait
  // cursor into the arrow with the busy sign, so that the dialog can be clicked.
  void LetThrough(QWidget* window);

 private:
  InputHold hold_;
};

}  // namespace vorlex::ui
